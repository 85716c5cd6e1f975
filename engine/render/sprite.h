#pragma once
// A picture for the world and the UI: vector art made of filled shapes (triangle lists) in the
// sprite's own units, which are world units when a sprite renderer shows it at scale 1. The origin
// of those units is the sprite's pivot. Sprites are made once with SpriteCanvas (usually at start),
// are immutable afterwards and are shared as std::shared_ptr<const Sprite>. The render system
// rasterises a sprite on its worker thread once a real renderer shows it; headless runs never
// do.

#include <optional>
#include <vector>

#include "engine/scene/math.h"

namespace engine {

/// A colour ramp along a line: `fromColor` at `from`, `toColor` at `to`, clamped beyond both.
struct LinearGradient {
    Vec2 from;
    Vec2 to;
    Color fromColor;
    Color toColor;

    Color At(Vec2 point) const;
};

/// One filled region of a sprite, painted over the shapes before it.
struct SpriteShape {
    /// Triangles, three vertices each; overlapping triangles of one shape paint once.
    std::vector<Vec2> triangles;
    Color color;
    /// When set, replaces `color`.
    std::optional<LinearGradient> gradient;
    /// 0: a crisp shape. Otherwise a soft glow that fades out over this distance around the
    /// region, at its brightest with the colour's alpha.
    float blur = 0.0f;

    Color ColorAt(Vec2 point) const { return gradient ? gradient->At(point) : color; }
};

/// Axis-aligned bounds in sprite units.
struct SpriteBounds {
    Vec2 min;
    Vec2 max;
};

/// A stretch of a sprite across, in sprite units: [left, right].
struct SpriteSpan {
    float left = 0.0f;
    float right = 0.0f;
};

class Sprite {
public:
    /// `cut`: the sprite ends hard at these two x, for pieces laid side by side (a road's) to
    /// meet without a seam. Drawn, it covers the pixels whose centres lie between them, each one
    /// whole, and nothing beyond; shapes should reach a little past a cut (a texel at the least
    /// density it is drawn at), so that the pixels at it are painted whole. Throws
    /// std::invalid_argument when there is nothing to show, a shape is malformed or the cut is
    /// empty or not finite.
    explicit Sprite(std::vector<SpriteShape> shapes, std::optional<SpriteSpan> cut = std::nullopt);

    const std::vector<SpriteShape>& Shapes() const { return shapes_; }
    /// Everything the sprite shows, glows included: across, no more than its cut.
    const SpriteBounds& Bounds() const { return bounds_; }
    const std::optional<SpriteSpan>& Cut() const { return cut_; }
    Vec2 Size() const { return bounds_.max - bounds_.min; }
    /// Where the origin lies within the bounds: (0, 0) bottom left, (1, 1) top right.
    Vec2 Pivot() const;

private:
    std::vector<SpriteShape> shapes_;
    SpriteBounds bounds_;
    std::optional<SpriteSpan> cut_;
};

}  // namespace engine
