/*
 * Setters store a group's own values and report a layout change only when a value differs. StateAt
 * climbs from an object to the topmost transform, folding each group it meets into one State.
 */
#include "engine/ui/panel_group.h"

#include <algorithm>

#include "engine/scene/scene_object.h"
#include "engine/ui/rect_node.h"

namespace engine {

void PanelGroup::OnAttached() {
    UiComponent::OnAttached();
    GetRect().Joined(this);
}

template <typename T>
void PanelGroup::Change(T& member, T value) {
    if (member != value) {
        member = value;
        GetRect().LayoutChanged();
    }
}

void PanelGroup::SetAlpha(float alpha) {
    // Clamped before the comparison, so setting 1.5 on a group already at 1 reports nothing.
    Change(alpha_, std::clamp(alpha, 0.0f, 1.0f));
}

void PanelGroup::SetInteractable(bool interactable) {
    Change(interactable_, interactable);
}

void PanelGroup::SetBlocksInput(bool blocks) {
    Change(blocksInput_, blocks);
}

void PanelGroup::SetReadyWhileHidden(bool ready) {
    Change(readyWhileHidden_, ready);
}

void PanelGroup::State::Include(const PanelGroup& group) {
    // Two nested groups at alpha 0.5 give 0.25; one false flag wins, while one true
    // readyWhileHidden is enough.
    alpha *= group.alpha_;
    interactable = interactable && group.interactable_;
    blocksInput = blocksInput && group.blocksInput_;
    readyWhileHidden = readyWhileHidden || group.readyWhileHidden_;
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
