#pragma once
// The game's dialogs on the template's dialog stack (framework/dialog_stack.h), opened by scene
// buttons configured with their dialog type, never by the game's code:
//  - RateDialog (rating): yes closes the dialog, rates the game (framework/rating.h: stores
//    "rate_game") and logs ("rate_dialog", "rate"); no closes it and logs ("rate_dialog",
//    "later");
//  - QuitGameDialog (quit): yes ends the application; no only closes the dialog;
//  - OkDialog (message): a title and a message with one button, which clicks, runs onOkClick if
//    set, clicks again and closes the dialog.
// The texts and buttons are scene references (parts of the dialog). Main thread only.

#include <functional>

#include "framework/dialog.h"
#include "framework/yes_no_dialog.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

class RateDialog : public framework::YesNoDialog {
public:
    void OnYesClick() override;
    void OnNoClick() override;
};

class QuitGameDialog : public framework::YesNoDialog {
public:
    /// The yes/no dialog's start step, then yes is set to end the application.
    void Start() override;
};

class OkDialog : public framework::Dialog {
public:
    std::function<void()> onOkClick;
    engine::Text* title = nullptr;
    engine::Text* message = nullptr;
    engine::Button* okButton = nullptr;

    /// The dialog's start step, then the OK button is wired.
    void Start() override;
    void OnOkClick();
};
