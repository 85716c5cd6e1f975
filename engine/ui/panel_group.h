#pragma once
// A group of UI elements shown, enabled and made to take input together (a canvas group):
//  - alpha multiplies the alpha of everything under it, this element included;
//  - interactable false disables every button, toggle and scroll view under it;
//  - blocksInput true makes the group's rectangle stop the pointer from reaching what lies beneath
//    (its own children still come first), even at alpha 0; false lets the pointer through the
//    group and everything in it, as if none of it were there.
// Nested groups combine: alphas multiply, and a non-interactable or non-blocking group rules
// everything below it. Main thread only.

#include "engine/ui/ui_component.h"

namespace engine {

class PanelGroup : public UiComponent {
public:
    float Alpha() const { return alpha_; }
    /// Clamped to [0, 1].
    void SetAlpha(float alpha);
    bool Interactable() const { return interactable_; }
    void SetInteractable(bool interactable);
    bool BlocksInput() const { return blocksInput_; }
    void SetBlocksInput(bool blocks);
    /// While the group hides what is under it (alpha 0), has its sprites and texts made ahead, a
    /// few elements a frame, and kept, so that the frame that shows it makes none of them. For
    /// the screens that may show next: what is kept ready takes texture memory from what is
    /// drawn. Off by default.
    bool ReadyWhileHidden() const { return readyWhileHidden_; }
    void SetReadyWhileHidden(bool ready);

    /// What the groups on this element and above it add up to.
    struct State {
        float alpha = 1.0f;
        bool interactable = true;
        bool blocksInput = true;
        bool readyWhileHidden = false;  ///< a group on this element or above it asks for it
        /// Adds a group on this element or above it.
        void Include(const PanelGroup& group);
    };
    static State StateAt(const SceneObject& object);

protected:
    void OnAttached() override;

private:
    /// Records a change of what the group adds up to (the UI is laid out again).
    template <typename T>
    void Change(T& member, T value);

    float alpha_ = 1.0f;
    bool interactable_ = true;
    bool blocksInput_ = true;
    bool readyWhileHidden_ = false;
};

}  // namespace engine
