/*
 * Attaching caches the object's RectNode; until then GetRect() would dereference null.
 */
#include "engine/ui/ui_component.h"

#include "engine/scene/scene_object.h"
#include "engine/ui/rect_node.h"

namespace engine {

void UiComponent::OnAttached() {
    Object().SetUiElement(true);
    rect_ = &Object().Get<RectNode>();
}

}  // namespace engine
