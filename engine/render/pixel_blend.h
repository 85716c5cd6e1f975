#pragma once
// Blends an ARGB8888 image over another with the image's own alpha, with the arithmetic of SDL's
// software blitter (so that a picture does not change with who blends it), four pixels at a time
// where the processor can: SDL's blitter takes one pixel at a time and is the largest cost of a
// frame drawn in software. Internal to engine/render.

#include <cstdint>

namespace engine {

struct PixelRows {
    std::uint32_t* pixels;
    int pitch;  ///< in bytes, from one row to the next
};

struct ConstPixelRows {
    const std::uint32_t* pixels;
    int pitch;
};

/// Blends `width` x `height` pixels of `source` over `target`: a texel of alpha 0 leaves the
/// target as it is, one of alpha 255 replaces it, others mix with the target's colour.
void BlendOver(ConstPixelRows source, PixelRows target, int width, int height);

}  // namespace engine
