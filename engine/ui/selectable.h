#pragma once
// Base of the UI elements the player presses (Button, Toggle): an own interactable flag (the
// panel groups above must allow it too) and the tints its graphic shows when normal, pressed and
// disabled. The graphic is the Image or Text on the same object; the tint multiplies its colour
// when drawn. The event system presses and clicks it. Main thread only.

#include "engine/scene/math.h"
#include "engine/ui/ui_component.h"

namespace engine {

class Selectable : public UiComponent {
public:
    struct Tints {
        Color normal{1.0f, 1.0f, 1.0f, 1.0f};
        Color pressed{0.78f, 0.78f, 0.78f, 1.0f};
        Color disabled{0.78f, 0.78f, 0.78f, 0.5f};
    };

    bool Interactable() const { return interactable_; }
    void SetInteractable(bool interactable) { interactable_ = interactable; }
    /// Its own flag and every panel group above it allow presses.
    bool IsInteractableInHierarchy() const;
    /// Held down by the pointer right now.
    bool Pressed() const { return pressed_; }

    const Tints& GetTints() const { return tints_; }
    void SetTints(const Tints& tints) { tints_ = tints; }
    /// The tint for the current state.
    Color CurrentTint() const;

protected:
    /// A press was released over this element while it was interactable.
    virtual void Click() = 0;

private:
    friend class EventSystem;
    Tints tints_;
    bool interactable_ = true;
    bool pressed_ = false;
};

}  // namespace engine
