#pragma once
// Base of the UI elements the player presses (Button, Toggle): an own interactable flag (the
// panel groups above must allow it too) and the tints its graphic shows when normal, pressed and
// disabled. The graphic is the Image or Text on the same object; the tint multiplies its colour
// when drawn. The event system presses and clicks it; keys and gamepads reach it through the
// focus (focus_navigator.h) and its shortcuts. Main thread only.

#include <vector>

#include "engine/input/input.h"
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

    /// Whether keys and gamepads move the focus here (on by default). Off for an element that
    /// only stops presses, or one that a shortcut serves better than the focus.
    bool Focusable() const { return focusable_; }
    void SetFocusable(bool focusable) { focusable_ = focusable; }
    /// Its screen's first focus (otherwise the first element in reading order is).
    bool FocusFirst() const { return focusFirst_; }
    void SetFocusFirst(bool first) { focusFirst_ = first; }
    /// A key or pad button that clicks it while it is shown and nothing covers it.
    void AddShortcut(Key key) { keyShortcuts_.push_back(key); }
    void AddShortcut(PadButton button) { padShortcuts_.push_back(button); }
    const std::vector<Key>& KeyShortcuts() const { return keyShortcuts_; }
    const std::vector<PadButton>& PadShortcuts() const { return padShortcuts_; }

    const Tints& GetTints() const { return tints_; }
    void SetTints(const Tints& tints) { tints_ = tints; }
    /// The tint for the current state.
    Color CurrentTint() const;

protected:
    /// A press was released over this element while it was interactable.
    virtual void Click() = 0;

private:
    friend class EventSystem;
    friend class FocusNavigator;
    Tints tints_;
    bool interactable_ = true;
    bool pressed_ = false;
    bool focusable_ = true;
    bool focusFirst_ = false;
    std::vector<Key> keyShortcuts_;
    std::vector<PadButton> padShortcuts_;
};

}  // namespace engine
