#pragma once
// Draws vector art into a new Sprite: coordinates in sprite units (world units at scale 1), y up,
// the origin being the sprite's pivot. Each call paints over the earlier ones. Meant for making
// the game's sprites at start: it only builds triangles, nothing is rasterised here. Bad input
// (too few points, a polygon that crosses itself, a width or radius that is not positive) throws
// std::invalid_argument and leaves the canvas as it was.

#include <memory>
#include <optional>
#include <vector>

#include "engine/render/sprite.h"

namespace engine {

/// How a shape is filled: a colour is a paint, `Paint(color).WithGlow(0.3f, glowColor)` adds a
/// glow.
struct Paint {
    Color color;
    /// When set, replaces `color`.
    std::optional<LinearGradient> gradient;
    /// How far a soft glow beneath the shape reaches, in sprite units; 0: no glow.
    float glow = 0.0f;
    /// The glow at its brightest (its alpha sets the strength).
    Color glowColor;

    Paint() = default;
    Paint(Color solid) : color(solid) {}  // implicit: wherever a paint goes, a colour will do
    explicit Paint(const LinearGradient& ramp) : color(ramp.fromColor), gradient(ramp) {}
    Paint WithGlow(float reach, Color glowAt) const {
        Paint p = *this;
        p.glow = reach;
        p.glowColor = glowAt;
        return p;
    }
};

class SpriteCanvas {
public:
    /// Any simple outline, convex or concave, in either winding.
    SpriteCanvas& FillPolygon(const std::vector<Vec2>& outline, const Paint& paint);
    SpriteCanvas& FillRect(Vec2 corner, Vec2 oppositeCorner, const Paint& paint);
    SpriteCanvas& FillCircle(Vec2 centre, float radius, const Paint& paint);
    /// A line of this width through the points, with round joins and round ends; `closed`
    /// joins the last point back to the first. A single point gives a round dot.
    SpriteCanvas& StrokePolyline(const std::vector<Vec2>& points, float width, const Paint& paint,
                                 bool closed = false);
    /// An arc of a circle from `fromDegrees` to `toDegrees` (counter-clockwise from +x when
    /// toDegrees is larger), stroked like a polyline; a sweep of 360 degrees or more is a ring.
    SpriteCanvas& StrokeArc(Vec2 centre, float radius, float fromDegrees, float toDegrees,
                            float width, const Paint& paint);

    /// Ends the sprite hard at x = `left` and x = `right` (see Sprite): what is drawn beyond them
    /// only makes the pixels at them whole. Throws std::invalid_argument unless left < right.
    SpriteCanvas& CutAcross(float left, float right);

    /// The sprite of everything drawn so far; the canvas starts empty again. Throws
    /// std::invalid_argument when nothing was drawn, or nothing within the cut.
    std::shared_ptr<const Sprite> Build();

private:
    void Add(std::vector<Vec2> triangles, const Paint& paint);

    std::vector<SpriteShape> shapes_;
    std::optional<SpriteSpan> cut_;
};

}  // namespace engine
