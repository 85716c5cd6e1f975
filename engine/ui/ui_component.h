#pragma once
// Base of the UI toolkit's components. Attaching one marks its object as a UI element (left out
// of the world's look-ups by name and tag) and gives the object a RectNode when it has none.
// UiHandle lets others (tweens, the event system) keep a reference that notices when the
// component is gone. Main thread only.

#include <memory>

#include "engine/scene/component.h"

namespace engine {

class RectNode;

class UiComponent : public Component {
public:
    /// The element's rectangle. A RectNode lives as long as its object: destroying the RectNode
    /// alone while other UI components remain is not supported.
    RectNode& GetRect() const { return *rect_; }

protected:
    void OnAttached() override;

private:
    template <typename T>
    friend class UiHandle;
    RectNode* rect_ = nullptr;
    std::shared_ptr<char> life_ = std::make_shared<char>(0);
};

/// A reference to a UI component that reads as null once the component is destroyed.
template <typename T>
class UiHandle {
public:
    UiHandle() = default;
    // Implicit on purpose: a handle stands in for the pointer it was made from.
    UiHandle(T* component)  // NOLINT(google-explicit-constructor)
        : component_(component), life_(component ? component->life_ : nullptr) {}

    T* Get() const { return life_.expired() ? nullptr : component_; }
    T* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    /// True when both were made from the same component (even if it is gone now).
    template <typename U>
    bool SameAs(const UiHandle<U>& other) const {
        return !life_.owner_before(other.life_) && !other.life_.owner_before(life_);
    }
    bool Refers(const UiComponent* component) const {
        return component && Get() && static_cast<const UiComponent*>(component_) == component;
    }

private:
    template <typename U>
    friend class UiHandle;
    T* component_ = nullptr;
    std::weak_ptr<char> life_;
};

}  // namespace engine
