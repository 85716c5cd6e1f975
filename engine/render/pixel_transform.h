#pragma once
// An affine map from world or sprite units to target pixels (origin top left, y down), as the
// world pass and the UI use it to place sprites.

#include "engine/scene/math.h"

namespace engine {

struct SpriteBounds;

struct PixelTransform {
    Vec2 origin;
    Vec2 xAxis{1.0f, 0.0f};  ///< pixels for one unit along x
    Vec2 yAxis{0.0f, 1.0f};  ///< pixels for one unit along y

    Vec2 Apply(Vec2 p) const { return origin + xAxis * p.x + yAxis * p.y; }
    /// This map after `inner`: first inner, then this.
    PixelTransform After(const PixelTransform& inner) const {
        return {Apply(inner.origin), xAxis * inner.xAxis.x + yAxis * inner.xAxis.y,
                xAxis * inner.yAxis.x + yAxis * inner.yAxis.y};
    }
    /// Stretches `bounds` (y up) over the pixel rectangle at (x, y) of size w x h.
    static PixelTransform Fit(const SpriteBounds& bounds, float x, float y, float w, float h);
};

}  // namespace engine
