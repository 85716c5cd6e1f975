/*
 * Maps a y-up box onto a y-down pixel rectangle, flipping it vertically.
 */
#include "engine/render/pixel_transform.h"

#include "engine/render/sprite.h"

namespace engine {

PixelTransform PixelTransform::Fit(const SpriteBounds& bounds, float x, float y, float w, float h) {
    Vec2 size = bounds.max - bounds.min;
    // A side without extent gets scale 0 instead of a division by zero.
    float sx = size.x > 0.0f ? w / size.x : 0.0f;
    float sy = size.y > 0.0f ? h / size.y : 0.0f;
    // bounds.min.y lands on y + h, bounds.max.y on y.
    return {{x - bounds.min.x * sx, y + h + bounds.min.y * sy}, {sx, 0.0f}, {0.0f, -sy}};
}

}  // namespace engine
