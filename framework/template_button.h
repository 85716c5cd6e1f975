#pragma once
// Base of the template's scene buttons: a behaviour on an object with an engine::Button. Each
// click plays the default button click (button_sound.h) and then runs the button's own action.
// The handler is attached when the behaviour wakes; an object without an engine::Button gets an
// error line and no handler. Main thread only.

#include "engine/scene/behaviour.h"
#include "engine/ui/button.h"

namespace framework {

class TemplateButton : public engine::Behaviour {
public:
    void Awake() override;
    void OnDestroy() override;

protected:
    /// The button's own action, run after the click sound.
    virtual void OnButtonClick() = 0;

private:
    engine::UiHandle<engine::Button> button_;
    engine::ListenerId click_ = 0;
};

}  // namespace framework
