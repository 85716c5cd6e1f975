/*
 * Gives three dialogs their button reactions on top of the shared dialog classes; each override
 * runs the base step first and then adds its own effect.
 */
#include "sdk/game_dialogs.h"

#include "engine/app/engine.h"
#include "engine/ui/button.h"
#include "framework/button_sound.h"
#include "framework/rating.h"
#include "sdk/c_firebase.h"

void RateDialog::OnYesClick() {
    YesNoDialog::OnYesClick();
    framework::Rating::RateGame();
    CFirebase::LogEvent("rate_dialog", "rate");
}

void RateDialog::OnNoClick() {
    YesNoDialog::OnNoClick();
    CFirebase::LogEvent("rate_dialog", "later");
}

void QuitGameDialog::Start() {
    YesNoDialog::Start();
    onYesClick = [this] { GetEngine().GetApplication().Quit(); };
}

void OkDialog::Start() {
    Dialog::Start();
    // A dialog without a button reference still starts; it just gets no click handler.
    if (okButton) {
        okButton->AddClickListener([this] { OnOkClick(); });
    }
}

void OkDialog::OnOkClick() {
    framework::PlayButtonSound(GetWorld());
    // The handler is optional, and calling an empty std::function would throw.
    if (onOkClick) {
        onOkClick();
    }
    framework::PlayButtonSound(GetWorld());
    Close();
}
