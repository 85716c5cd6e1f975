/*
 * Turns each button's click into one call to the scene loader, dialog stack or rating, with any
 * settings read from its public fields at click time.
 */
#include "framework/template_buttons.h"

#include "engine/app/engine.h"
#include "engine/scene/scene_object.h"
#include "framework/dialog_stack.h"
#include "framework/rating.h"
#include "framework/scene_loader.h"

namespace framework {

void ButtonPlay::OnButtonClick() {
    if (useScreenFader) {
        SceneLoader::LoadSceneWithFader(GetWorld(), gotoIndex);
    } else {
        SceneLoader::LoadScene(GetWorld(), gotoIndex);
    }
}

void ButtonShowDialog::OnButtonClick() {
    // The pointer is null until the scene sets it, so it is checked before use.
    if (!dialogs) {
        GetEngine().GetLog().Error("Button \"" + Object().Name() +
                                   "\" has no dialog stack to open its dialog on");
        return;
    }
    dialogs->Show(dialogType, showOption);
}

void ButtonRate::OnButtonClick() {
    Rating::RateGame();
}

}  // namespace framework
