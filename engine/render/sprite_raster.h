#pragma once
// Turns a sprite's shapes into pixels, on the CPU, for the render system's texture cache. Internal
// to engine/render; sprite_picture.h draws pictures for outside use with it.

#include <cstdint>
#include <vector>

#include "engine/render/sprite.h"

namespace engine {

/// A sprite's pixels: ARGB8888 words with straight alpha, rows from the top. The image covers
/// the sprite's bounds plus a transparent border of one texel; `frame` gives that area in sprite
/// units.
struct SpriteImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
    SpriteBounds frame;
};

/// Rasterises at `texelsPerUnit` texels per sprite unit (lowered when the image would exceed
/// `maxSide` texels on a side), with 16 coverage samples per texel.
SpriteImage RasteriseSprite(const Sprite& sprite, float texelsPerUnit, int maxSide = 2048);

}  // namespace engine
