/*
 * State changes, silent or not, end in SetIsOnWithoutNotify, which stores the flag and then shows
 * one graphic and hides the other.
 */
#include "engine/ui/toggle.h"

#include "engine/scene/scene_object.h"
#include "engine/ui/rect_node.h"

namespace engine {

void Toggle::SetIsOn(bool on) {
    if (on == isOn_) {
        return;
    }
    SetIsOnWithoutNotify(on);
    // Runs last, so listeners already find the new state and graphics in place.
    changed_.Invoke(on);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    isOn_ = on;
    ShowGraphics();
}

void Toggle::SetGraphics(RectNode* onGraphic, RectNode* offGraphic) {
    onGraphic_ = onGraphic;
    offGraphic_ = offGraphic;
    ShowGraphics();
}

void Toggle::ShowGraphics() {
    if (RectNode* on = onGraphic_.Get()) {
        on->Object().SetActive(isOn_);
    }
    if (RectNode* off = offGraphic_.Get()) {
        off->Object().SetActive(!isOn_);
    }
}

}  // namespace engine
