/*
 * Fits the reference canvas into a window and converts points both ways, flipping y between a
 * top-left and a bottom-left origin.
 */
#include "engine/platform/letterbox.h"

#include <algorithm>

#include "engine/input/input.h"

namespace engine {

Letterbox Letterbox::Fit(int windowWidth, int windowHeight) {
    Letterbox box;
    box.windowWidth = windowWidth;
    box.windowHeight = windowHeight;
    // The tighter axis decides: a 1080 x 2400 window gives scale 1, offsetX 0 and offsetY 240.
    box.scale = std::min(windowWidth / kReferenceWidth, windowHeight / kReferenceHeight);
    box.offsetX = (windowWidth - kReferenceWidth * box.scale) / 2.0f;
    box.offsetY = (windowHeight - kReferenceHeight * box.scale) / 2.0f;
    return box;
}

Vec2 Letterbox::ToReference(float pixelX, float pixelY) const {
    // A window of zero width or height has scale 0, which must not be divided by.
    if (scale <= 0.0f) {
        return {};
    }
    return {(pixelX - offsetX) / scale, kReferenceHeight - (pixelY - offsetY) / scale};
}

Vec2 Letterbox::ToPixels(Vec2 reference) const {
    return {offsetX + reference.x * scale, offsetY + (kReferenceHeight - reference.y) * scale};
}

}  // namespace engine
