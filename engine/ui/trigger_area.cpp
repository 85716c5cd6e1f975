#include "engine/ui/trigger_area.h"

#include <cmath>

#include "engine/scene/transform.h"

namespace engine {

Rect TriggerArea::AreaOf(const Rect& elementWorld) const {
    if (size_ == Vec2{}) {
        return elementWorld;
    }
    Vec2 scale = GetTransform().LossyScale();
    Vec2 half{std::abs(size_.x * scale.x) / 2, std::abs(size_.y * scale.y) / 2};
    Vec2 centre = elementWorld.Center();
    return {centre - half, centre + half};
}

}  // namespace engine
