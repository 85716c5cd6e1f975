/*
 * Start connects each button that is set to a virtual handler, so a click reaches a derived
 * dialog's override.
 */
#include "framework/yes_no_dialog.h"

#include "engine/ui/button.h"
#include "framework/button_sound.h"

namespace framework {

void YesNoDialog::Start() {
    Dialog::Start();
    if (yesButton) {
        yesButton->AddClickListener([this] { OnYesClick(); });
    }
    if (noButton) {
        noButton->AddClickListener([this] { OnNoClick(); });
    }
}

void YesNoDialog::OnYesClick() {
    if (onYesClick) {
        onYesClick();
    }
    PlayButtonSound(GetWorld());
    Close();
}

void YesNoDialog::OnNoClick() {
    // Calling an empty std::function throws, which would skip the sound and leave Close unreached.
    if (onNoClick) {
        onNoClick();
    }
    PlayButtonSound(GetWorld());
    Close();
}

}  // namespace framework
