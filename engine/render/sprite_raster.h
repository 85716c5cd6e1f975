#pragma once
// Turns a sprite's shapes into pixels, on the CPU, for the render system's texture cache. Internal
// to engine/render; sprite_picture.h draws pictures for outside use with it.

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/render/sprite.h"

namespace engine {

/// A sprite's pixels: ARGB8888 words with straight alpha, rows from the top. The image covers
/// the sprite's bounds plus a border of one texel, transparent but across a cut, where it holds
/// what the shapes paint beyond it; `frame` gives that area in sprite
/// units, `width` x `height` texels. `pixels` may hold only some of its columns, [firstColumn,
/// firstColumn + columns), each of its rows `columns` long.
struct SpriteImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
    SpriteBounds frame;
    int firstColumn = 0;
    int columns = 0;
};

/// Rasterises at `texelsPerUnit` texels per sprite unit (lowered when the image would exceed
/// `maxSide` texels on a side), with 16 coverage samples per texel. With `part`, only the columns
/// that touch it are painted and held, texel for texel as in the whole image; a sprite with a
/// blurred shape is painted whole all the same (a blur reaches across it).
SpriteImage RasteriseSprite(const Sprite& sprite, float texelsPerUnit, int maxSide = 2048,
                            std::optional<SpriteSpan> part = std::nullopt);

}  // namespace engine
