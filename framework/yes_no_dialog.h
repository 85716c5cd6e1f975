#pragma once
// The template's yes/no dialog: a question with two buttons, each with an optional action. On
// yes (or no) it runs that action if one is set, plays the default button click
// (button_sound.h) and closes. Dialogs of the game derive from it and add their own steps around
// the base's. Main thread only.

#include <functional>

#include "framework/dialog.h"

namespace framework {

class YesNoDialog : public Dialog {
public:
    std::function<void()> onYesClick;
    std::function<void()> onNoClick;
    // Scene references: the two answers (parts of the dialog).
    engine::Button* yesButton = nullptr;
    engine::Button* noButton = nullptr;

    /// The dialog's start step, then wires the two answers.
    void Start() override;

    virtual void OnYesClick();
    virtual void OnNoClick();
};

}  // namespace framework
