#pragma once
// A listener of the named event dispatcher (event_manager.h): one method of one object, called
// with an optional argument. Two delegates are equal when they call the same method on the same
// object, so a delegate built afresh from the same pair removes the one registered earlier. The
// delegate does not own its object: the object removes its delegates before it is destroyed.

#include <any>
#include <cstddef>
#include <functional>
#include <type_traits>

class EventHandlerDelegate {
public:
    /// The delegate that calls `(object.*Method)(param)`; Method takes `const std::any&`.
    template <auto Method, typename T>
    static EventHandlerDelegate Bind(T& object) {
        static_assert(std::is_invocable_v<decltype(Method), T&, const std::any&>,
                      "an event handler is a method taking const std::any&");
        return EventHandlerDelegate(&object, &Call<Method, T>);
    }

    void operator()(const std::any& param) const { call_(object_, param); }
    bool operator==(const EventHandlerDelegate& other) const = default;
    std::size_t Hash() const {
        const std::size_t h = std::hash<void*>{}(object_);
        return h ^ (std::hash<Thunk>{}(call_) + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2));
    }

private:
    using Thunk = void (*)(void*, const std::any&);
    EventHandlerDelegate(void* object, Thunk call) : object_(object), call_(call) {}

    // One thunk per (method, class): its address identifies the method.
    template <auto Method, typename T>
    static void Call(void* object, const std::any& param) {
        std::invoke(Method, *static_cast<T*>(object), param);
    }

    void* object_;
    Thunk call_;
};

template <>
struct std::hash<EventHandlerDelegate> {
    std::size_t operator()(const EventHandlerDelegate& d) const { return d.Hash(); }
};
