#include "engine/render/sprite_renderer.h"

#include "engine/render/sprite_batch.h"
#include "engine/scene/transform.h"

namespace engine {

void SpriteRenderer::Draw(SpriteBatch& batch, const PixelTransform& worldToPixels) const {
    if (!sprite_) {
        return;
    }
    const Transform& t = GetTransform();
    Vec2 origin = t.TransformPoint({0.0f, 0.0f});
    PixelTransform spriteToWorld{origin, t.TransformPoint({1.0f, 0.0f}) - origin,
                                 t.TransformPoint({0.0f, 1.0f}) - origin};
    if (flipX_) {
        spriteToWorld.xAxis = -spriteToWorld.xAxis;
    }
    batch.AddSprite(sprite_, worldToPixels.After(spriteToWorld), GetColor());
}

}  // namespace engine
