/*
 * Works out interactability and tint afresh on each call, from the element's flags and the panel
 * groups.
 */
#include "engine/ui/selectable.h"

#include "engine/scene/scene_object.h"
#include "engine/ui/panel_group.h"

namespace engine {

bool Selectable::IsInteractableInHierarchy() const {
    return interactable_ && PanelGroup::StateAt(Object()).interactable;
}

Color Selectable::CurrentTint() const {
    // Tested before pressed_, so an element disabled while held shows the disabled tint.
    if (!IsInteractableInHierarchy()) {
        return tints_.disabled;
    }
    return pressed_ ? tints_.pressed : tints_.normal;
}

}  // namespace engine
