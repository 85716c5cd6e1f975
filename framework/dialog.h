#pragma once
// Base of the template's dialogs: a behaviour on the dialog's root object, which the dialog stack
// (dialog_stack.h) activates to show it and deactivates once it has gone. Showing fades the shade
// in and slides the card up from below the screen; going plays it backwards, then deactivates
// the object. Both take kAnimationSeconds of real time (a paused game does not hold a dialog
// up); without a tween system, or without a shade and a card, they are instant. While a dialog
// goes, its panel group (if the root has one) neither takes nor stops presses: what lies beneath
// can be pressed at once.
//
// The shade, the card and the buttons are parts of the dialog (children of its root), so the
// handlers it attaches to them go with it. Main thread only.

#include "engine/scene/behaviour.h"
#include "engine/scene/math.h"
#include "engine/tween/tween_system.h"

namespace engine {
class Button;
class Image;
class RectNode;
}  // namespace engine

namespace framework {

class DialogStack;

/// The kinds of dialog the stack opens by; a scene has at most one dialog of each.
enum class DialogType { Pause, QuitGame, RateGame, Message };

/// How a dialog being shown treats those already open.
enum class DialogShow {
    /// Nothing happens while another dialog is open.
    DontShowIfOthersShowing,
    /// The dialog on top closes and this one takes its place.
    ReplaceCurrent,
    /// This one waits until no dialog is open any more, then shows.
    Stack,
    /// The dialog on top steps aside and comes back when this one closes.
    ShowPrevious,
    /// This one shows on top; the others stay on screen beneath it.
    OverCurrent,
};

class Dialog : public engine::Behaviour {
public:
    static constexpr float kAnimationSeconds = 0.25f;

    // Scene references, each optional.
    /// Covers the screen behind the card; fades in up to its own colour's alpha.
    engine::Image* shade = nullptr;
    /// The dialog's box; slides in to where the scene placed it.
    engine::RectNode* card = nullptr;
    /// Closes the dialog without an answer.
    engine::Button* closeButton = nullptr;

    /// The start step: wires the close button.
    void Start() override;
    void OnDestroy() override;

    /// Closes this dialog through its stack, which then brings back what it had set aside. A
    /// dialog without a stack just goes.
    void Close();
    /// On screen, or coming on (not while going).
    bool IsShowing() const { return showing_; }

private:
    friend class DialogStack;
    void AnimateIn();
    void AnimateOut();
    void StopAnimation(engine::TweenSystem& tweens);

    DialogStack* stack_ = nullptr;
    bool showing_ = false;
    bool measured_ = false;  // the card's place and the shade's alpha are known
    engine::Vec2 cardHome_;
    float shadeAlpha_ = 1.0f;
};

}  // namespace framework
