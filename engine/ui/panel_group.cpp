#include "engine/ui/panel_group.h"

#include <algorithm>

#include "engine/scene/scene_object.h"

namespace engine {

void PanelGroup::SetAlpha(float alpha) {
    alpha_ = std::clamp(alpha, 0.0f, 1.0f);
}

void PanelGroup::State::Include(const PanelGroup& group) {
    alpha *= group.alpha_;
    interactable = interactable && group.interactable_;
    blocksInput = blocksInput && group.blocksInput_;
}

PanelGroup::State PanelGroup::StateAt(const SceneObject& object) {
    State state;
    for (const Transform* t = &object.GetTransform(); t; t = t->Parent()) {
        if (const auto* group = t->Object().GetComponent<PanelGroup>()) {
            state.Include(*group);
        }
    }
    return state;
}

}  // namespace engine
