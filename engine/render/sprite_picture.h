#pragma once
// A sprite drawn on the CPU into a square picture of its own, for pictures that leave the
// renderer: the window's icon and icon files. Any thread.

#include <filesystem>

#include "engine/render/sprite_raster.h"

namespace engine {

/// The part `area` of the sprite (sprite units) scaled to `side` x `side` pixels (a
/// non-square area is centred); whatever lies outside it is cut off. Throws
/// std::invalid_argument for a side below 1 or an empty area.
SpriteImage DrawSpritePicture(const Sprite& sprite, const SpriteBounds& area, int side);

/// Writes the picture as a PNG with alpha; throws std::runtime_error when it cannot.
void WritePng(const SpriteImage& picture, const std::filesystem::path& file);

}  // namespace engine
