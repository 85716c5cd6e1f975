/*
 * Attaches one click listener on waking and removes it on destruction, because the listener
 * captures this behaviour and must not run once it is gone.
 */
#include "framework/template_button.h"

#include "engine/app/engine.h"
#include "engine/scene/scene_object.h"
#include "framework/button_sound.h"

namespace framework {

void TemplateButton::Awake() {
    auto* button = Object().GetComponent<engine::Button>();
    if (!button) {
        GetEngine().GetLog().Error("Template button \"" + Object().Name() +
                                   "\" has no button to click; it does nothing");
        return;
    }
    button_ = button;
    click_ = button->AddClickListener([this] {
        PlayButtonSound(GetWorld());
        OnButtonClick();
    });
}

void TemplateButton::OnDestroy() {
    // The handle stays unset if Awake found no button, hence the check.
    if (engine::Button* button = button_.Get()) {
        button->RemoveClickListener(click_);
    }
}

}  // namespace framework
