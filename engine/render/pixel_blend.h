#pragma once
// Blends an ARGB8888 image over another with the image's own alpha, with the arithmetic of SDL's
// software blitter (so that a picture does not change with who blends it), four pixels at a time
// where the processor can: SDL's blitter takes one pixel at a time and is the largest cost of a
// frame drawn in software. Internal to engine/render.

#include <cstdint>
#include <optional>
#include <vector>

struct SDL_Renderer;
struct SDL_Surface;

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

/// The part of the target that may be drawn: [x0, x1) x [y0, y1).
struct PixelClip {
    int x0, y0, x1, y1;
};

/// The pixels of an off-screen target, which the engine's painters blend into themselves, and a
/// scratch image for stretched copies kept from frame to frame. Owned with the target.
struct SoftwarePixels {
    SDL_Surface* target = nullptr;
    std::vector<std::uint32_t> stretched;

    /// The target's rows, or nothing where they cannot be written directly (a layout other
    /// than ARGB8888, or pixels that must be locked).
    std::optional<PixelRows> Rows() const;
    /// The part of the target `renderer` draws into now: all of it, or its clip rectangle.
    PixelClip Clip(SDL_Renderer* renderer) const;
};

/// A colour as an ARGB8888 pixel.
constexpr std::uint32_t Argb(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
    return std::uint32_t{a} << 24 | std::uint32_t{r} << 16 | std::uint32_t{g} << 8 | b;
}

/// A corner of a triangle, on whole pixels.
struct PixelPoint {
    int x, y;
};

/// Blends the corners' colours (ARGB), mixed across the triangle as SDL's software renderer
/// mixes them, over the pixels of `target` that the triangle covers, within `clip`, as
/// BlendOver blends a texel. The pixels covered are those SDL fills: their centres inside, or
/// on a top or left edge.
void BlendTriangle(PixelRows target, PixelClip clip, const PixelPoint (&corners)[3],
                   const std::uint32_t (&argb)[3]);

}  // namespace engine
