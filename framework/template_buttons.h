#pragma once
// The template's ready-made scene buttons (each clicks with the default sound first, see
// template_button.h), and its game-state marker:
//  - ButtonPlay loads the scene with build index gotoIndex, through the screen fader when
//    useScreenFader is set (scene_loader.h);
//  - ButtonShowDialog opens the stack's dialog of its type with its show option;
//  - ButtonPause opens the stack's pause dialog in place of the one showing;
//  - ButtonRate runs the game-rating operation (rating.h).
// The stack is a scene reference; a button without one writes an error line when clicked.
// Main thread only.

#include "engine/scene/behaviour.h"
#include "framework/dialog.h"
#include "framework/template_button.h"

namespace framework {

class ButtonPlay : public TemplateButton {
public:
    int gotoIndex = 1;
    bool useScreenFader = false;

protected:
    void OnButtonClick() override;
};

class ButtonShowDialog : public TemplateButton {
public:
    DialogStack* dialogs = nullptr;
    DialogType dialogType = DialogType::Message;
    DialogShow showOption = DialogShow::ReplaceCurrent;

protected:
    void OnButtonClick() override;
};

class ButtonPause : public ButtonShowDialog {
public:
    ButtonPause() {
        dialogType = DialogType::Pause;
        showOption = DialogShow::ReplaceCurrent;
    }
};

class ButtonRate : public TemplateButton {
protected:
    void OnButtonClick() override;
};

/// The template's marker of a scene's game-state object; it holds nothing and does nothing.
class CGameState : public engine::Behaviour {};

}  // namespace framework
