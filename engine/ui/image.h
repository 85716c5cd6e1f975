#pragma once
// A UI picture: a sprite stretched over the element's rectangle, or a plain (optionally rounded)
// rectangle of its colour when it has no sprite. The colour tints the sprite. The fill amount
// shows the left part only (0..1), for bars. Images are raycast targets unless told otherwise.

#include <memory>

#include "engine/render/sprite.h"
#include "engine/ui/graphic.h"

namespace engine {

class Image : public Graphic {
public:
    Image() : Graphic(true) {}

    const std::shared_ptr<const Sprite>& GetSprite() const { return sprite_; }
    void SetSprite(std::shared_ptr<const Sprite> sprite) { sprite_ = std::move(sprite); }
    /// Sizes the rectangle to the sprite's own size (sprite units taken as reference units);
    /// nothing happens without a sprite.
    void SetNativeSize();

    float FillAmount() const { return fillAmount_; }
    /// Clamped to [0, 1].
    void SetFillAmount(float amount);

    /// Rounds the corners of a plain rectangle (reference units; 0: square corners).
    float CornerRadius() const { return cornerRadius_; }
    void SetCornerRadius(float radius) { cornerRadius_ = radius > 0.0f ? radius : 0.0f; }

private:
    std::shared_ptr<const Sprite> sprite_;
    float fillAmount_ = 1.0f;
    float cornerRadius_ = 0.0f;
};

}  // namespace engine
