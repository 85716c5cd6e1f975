/*
 * Hands a sprite to the batch for drawing or for preparing ahead, both with the same
 * sprite-to-pixel transform built from the object's, and does nothing while no sprite is set.
 */
#include "engine/render/sprite_renderer.h"

#include "engine/render/sprite_batch.h"
#include "engine/scene/transform.h"

namespace engine {

PixelTransform SpriteRenderer::ToPixels(const PixelTransform& worldToPixels) const {
    const Transform& t = GetTransform();
    Vec2 origin = t.TransformPoint({0.0f, 0.0f});
    // Subtracting the origin leaves the axes free of the object's position: unturned at (5, 2)
    // with scale 1, (1, 0) maps to (6, 2), so xAxis is (1, 0).
    PixelTransform spriteToWorld{origin, t.TransformPoint({1.0f, 0.0f}) - origin,
                                 t.TransformPoint({0.0f, 1.0f}) - origin};
    if (flipX_) {
        // The origin stays put, so the pivot does not move.
        spriteToWorld.xAxis = -spriteToWorld.xAxis;
    }
    return worldToPixels.After(spriteToWorld);
}

void SpriteRenderer::Draw(SpriteBatch& batch, const PixelTransform& worldToPixels) const {
    if (sprite_) {
        batch.AddSprite(sprite_, ToPixels(worldToPixels), GetColor());
    }
}

void SpriteRenderer::Prepare(SpriteBatch& batch, const PixelTransform& worldToPixels) const {
    if (sprite_) {
        batch.Prepare(sprite_, ToPixels(worldToPixels));
    }
}

}  // namespace engine
