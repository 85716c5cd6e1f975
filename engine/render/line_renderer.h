#pragma once
// A glowing line through points: a solid core of `Width` in the renderer's colour, and a glow in
// the same colour that fades out over `GlowWidth` beyond each edge (the road is drawn this way).
// Widths are in world units. Points are in world space, or in the object's own space (moving and
// turning with it) when WorldSpace is off. Joins are mitred; the ends are cut square, so lines
// laid end to end continue seamlessly. Setters reject bad values with an error line in the
// engine log and keep the old value.

#include <vector>

#include "engine/render/renderer.h"

namespace engine {

class LineRenderer : public Renderer {
public:
    LineRenderer() = default;
    /// Throws std::invalid_argument when a point is not finite or the width is not positive.
    explicit LineRenderer(std::vector<Vec2> points, float width = 0.1f);

    const std::vector<Vec2>& Points() const { return points_; }
    void SetPoints(std::vector<Vec2> points);
    float Width() const { return width_; }
    void SetWidth(float width);
    float GlowWidth() const { return glowWidth_; }
    /// 0 turns the glow off.
    void SetGlowWidth(float width);
    /// The glow's opacity next to the core, as a fraction of the colour's alpha, in [0, 1].
    float GlowStrength() const { return glowStrength_; }
    void SetGlowStrength(float strength);
    bool WorldSpace() const { return worldSpace_; }
    void SetWorldSpace(bool worldSpace) { worldSpace_ = worldSpace; }

private:
    void Draw(SpriteBatch& batch, const PixelTransform& worldToPixels) const override;

    std::vector<Vec2> points_;
    float width_ = 0.1f;
    float glowWidth_ = 0.1f;
    float glowStrength_ = 0.6f;
    bool worldSpace_ = true;
};

}  // namespace engine
