#pragma once
// Base of a process-wide service: one instance, made with T's public parameterless constructor on
// the first Instance() read, given Init() once, and recorded with the GlobalObjectManager. It
// lives until GlobalObjectManager::Release(), which calls its Release(); the base Release()
// empties the instance, so the next Instance() read makes and records a new one. Active() is
// part of the protocol; nothing calls it.
//
// Init() may read Instance() and gets the object being set up. An exception from Init() reaches
// the caller; the object is dropped and not recorded, so the next read tries again.
//
// References returned by Instance() stay valid until the registry lets go of the object (the end
// of GlobalObjectManager::Release()). Main thread only: creation takes no lock.

#include <memory>
#include <type_traits>

#include "common/global_object_manager.h"

namespace Plinth::Orrery {

class IGlobalObject {
public:
    virtual ~IGlobalObject() = default;
    virtual void Active() = 0;
    virtual void Release() = 0;
};

template <typename T>
class GlobalObject : public IGlobalObject {
public:
    /// The single T, made on the first read.
    static T& Instance() {
        static_assert(std::is_base_of_v<GlobalObject<T>, T>, "T must derive from GlobalObject<T>");
        static_assert(std::is_default_constructible_v<T>,
                      "a global object needs a public parameterless constructor");
        if (!instance_) {
            std::shared_ptr<T> made = std::make_shared<T>();
            instance_ = made;
            try {
                static_cast<GlobalObject&>(*made).Init();
            } catch (...) {
                if (instance_ == made) {
                    instance_.reset();
                }
                throw;
            }
            GlobalObjectManager::Retain(made);
        }
        return *instance_;
    }

    void Active() override {}
    /// Empties the instance when it is this object (a stale object leaves a newer one alone).
    void Release() override {
        if (instance_.get() == this) {
            instance_.reset();
        }
    }

protected:
    GlobalObject() = default;
    /// Called once, right after creation.
    virtual void Init() {}

private:
    static inline std::shared_ptr<T> instance_;
};

}  // namespace Plinth::Orrery
