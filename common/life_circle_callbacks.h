#pragma once
// An ordered list of callables without arguments or result, called as one in the order of
// registration. Removing takes out the last registration equal to the given one (same object and
// same method). The list is replaced as a whole on every change by an atomic compare-and-swap,
// so registrations from another thread are never lost; calls happen on the main thread.

#include <cstring>
#include <functional>
#include <memory>
#include <typeindex>
#include <vector>

#include "engine/platform/atomic_shared_ptr.h"

namespace engine {
class Engine;
}

class LifeCircleCallback {
public:
    /// A callback that calls `method` on `object`; equal to every other one made from the same
    /// object and method.
    template <typename T>
    static LifeCircleCallback Of(T* object, void (T::*method)()) {
        LifeCircleCallback c;
        c.object_ = object;
        c.type_ = std::type_index(typeid(T));
        static_assert(sizeof(method) <= sizeof(c.method_));
        std::memcpy(c.method_, &method, sizeof(method));
        c.call_ = [object, method] { (object->*method)(); };
        return c;
    }

    void operator()() const { call_(); }
    bool operator==(const LifeCircleCallback& other) const {
        return object_ == other.object_ && type_ == other.type_ &&
               std::memcmp(method_, other.method_, sizeof(method_)) == 0;
    }

private:
    LifeCircleCallback() = default;
    const void* object_ = nullptr;
    std::type_index type_ = std::type_index(typeid(void));
    unsigned char method_[2 * sizeof(void*)] = {};
    std::function<void()> call_;
};

class LifeCircleEvent {
public:
    void Add(const LifeCircleCallback& callback);
    /// Removes the last registration equal to callback; no change when there is none.
    void Remove(const LifeCircleCallback& callback);
    /// Calls every callable in order (a snapshot: changes made by a callable apply next time).
    void Invoke() const;
    bool Empty() const;

private:
    using List = std::vector<LifeCircleCallback>;
    template <typename Change>
    void Replace(Change change);
    engine::AtomicSharedPtr<const List> list_{std::make_shared<const List>()};
};

/// A running game's three callback lists (every frame, every GUI pass, at quit) and its engine:
/// what the process-wide diagnostics (the file log, the console) join. Those are singletons made
/// without arguments and lie below the game, so they find their host through Running(). The game
/// controller is the host of a game scene: Running() from its creation to its destruction. Main
/// thread only.
class LifeCircleHost {
public:
    LifeCircleEvent onApplicationQuit;
    LifeCircleEvent onUpdate;
    LifeCircleEvent onGUI;

    /// The engine the host runs on; valid once the host is attached to a scene object.
    virtual engine::Engine& HostEngine() = 0;
    /// The host made last and not yet destroyed, or nullptr.
    static LifeCircleHost* Running() { return running_; }

    LifeCircleHost(const LifeCircleHost&) = delete;
    LifeCircleHost& operator=(const LifeCircleHost&) = delete;

protected:
    LifeCircleHost() { running_ = this; }
    ~LifeCircleHost() {
        if (running_ == this) {
            running_ = nullptr;
        }
    }

private:
    static inline LifeCircleHost* running_ = nullptr;
};
