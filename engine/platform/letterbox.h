#pragma once
// Maps the portrait reference canvas (1080 x 1920, origin bottom left) into a window of any size,
// keeping its aspect: the largest centred rectangle that fits, with bars on the other sides.

#include "engine/scene/math.h"

namespace engine {

struct Letterbox {
    int windowWidth = 0;
    int windowHeight = 0;
    float scale = 1.0f;  ///< window pixels per reference unit
    float offsetX = 0.0f;
    float offsetY = 0.0f;

    static Letterbox Fit(int windowWidth, int windowHeight);
    /// Window pixel (origin top left) to reference units (origin bottom left).
    Vec2 ToReference(float pixelX, float pixelY) const;
    /// Reference units to window pixels.
    Vec2 ToPixels(Vec2 reference) const;
};

}  // namespace engine
