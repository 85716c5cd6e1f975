#include "progress/save_problem_notice.h"

#include "common/text_prompt.h"
#include "engine/app/engine.h"
#include "engine/prefs/preference_store.h"
#include "engine/scene/transform.h"

void SaveProblemNotice::Update() {
    if (!GetEngine().GetPrefs().HasUnsavedWrites()) {
        told_ = false;
        return;
    }
    if (told_ || !TextPrompt::Instance) {
        return;
    }
    // The prompt sits directly under the canvas: over the canvas is the middle of the screen.
    TextPrompt& prompt = *TextPrompt::Instance;
    prompt.ShowText(prompt.GetTransform().Parent(), kNotSaving);
    told_ = true;
}
