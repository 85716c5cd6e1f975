#pragma once
// Shows a sprite at its object's transform: the sprite's pivot on the object's position, one
// sprite unit per world unit at scale 1, turned with the object. Without a sprite it draws
// nothing.

#include <memory>

#include "engine/render/renderer.h"
#include "engine/render/sprite.h"

namespace engine {

class SpriteRenderer : public Renderer {
public:
    SpriteRenderer() = default;
    explicit SpriteRenderer(std::shared_ptr<const Sprite> sprite) : sprite_(std::move(sprite)) {}

    const std::shared_ptr<const Sprite>& GetSprite() const { return sprite_; }
    void SetSprite(std::shared_ptr<const Sprite> sprite) { sprite_ = std::move(sprite); }
    /// Mirrors the sprite about its pivot's vertical axis.
    bool FlipX() const { return flipX_; }
    void SetFlipX(bool flip) { flipX_ = flip; }

private:
    void Draw(SpriteBatch& batch, const PixelTransform& worldToPixels) const override;
    void Prepare(SpriteBatch& batch, const PixelTransform& worldToPixels) const override;
    /// Sprite units to target pixels.
    PixelTransform ToPixels(const PixelTransform& worldToPixels) const;

    std::shared_ptr<const Sprite> sprite_;
    bool flipX_ = false;
};

}  // namespace engine
