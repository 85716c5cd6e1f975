/*
 * Keeps the area registered with the event system while it lives and computes its rectangle from
 * the element's.
 */
#include "engine/ui/trigger_area.h"

#include <cmath>

#include "engine/app/engine.h"
#include "engine/scene/transform.h"
#include "engine/ui/event_system.h"

namespace engine {

TriggerArea::~TriggerArea() {
    if (events_) {
        events_->Remove(*this);
    }
}

void TriggerArea::OnAttached() {
    // Goes first: it sets the pointer that WorldArea() dereferences through GetRect().
    UiComponent::OnAttached();
    if ((events_ = GetEngine().GetSystem<EventSystem>())) {
        events_->Add(*this);
    }
}

void TriggerArea::SetSize(Vec2 size) {
    size_ = size;
    if (events_) {
        events_->AreasChanged();
    }
}

Rect TriggerArea::AreaOf(const Rect& elementWorld) const {
    if (size_ == Vec2{}) {
        return elementWorld;
    }
    Vec2 scale = GetTransform().LossyScale();
    // Mirrored elements have negative scale; abs keeps min below max: size 100 at scale -2 gives
    // half 100.
    Vec2 half{std::abs(size_.x * scale.x) / 2, std::abs(size_.y * scale.y) / 2};
    Vec2 centre = elementWorld.Center();
    return {centre - half, centre + half};
}

}  // namespace engine
