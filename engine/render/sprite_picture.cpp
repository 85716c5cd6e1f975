/*
 * Draws a sprite into a square picture and saves pictures as PNG files. DrawSpritePicture
 * rasterises the whole sprite at the final scale, then copies out the square window around the
 * area's centre without resampling. WritePng wraps the pixels in an SDL surface for SavePng and
 * turns failures into exceptions.
 */
#include "engine/render/sprite_picture.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/platform/png_file.h"

namespace engine {

SpriteImage DrawSpritePicture(const Sprite& sprite, const SpriteBounds& area, int side) {
    const Vec2 size = area.max - area.min;
    if (side < 1 || !(size.x > 0.0f) || !(size.y > 0.0f)) {
        throw std::invalid_argument("a sprite picture needs a side of 1 or more and an area");
    }
    // The area's longer side fills the picture: 4 x 2 units at side 64 give 16 texels per unit,
    // and the window spans 4 x 4 units.
    const float texelsPerUnit = static_cast<float>(side) / std::max(size.x, size.y);
    // Room for the whole sprite, so that the rasteriser keeps the scale asked for.
    const Vec2 whole = sprite.Size();
    // For 3 units at 16 this is 52: the rasteriser's limit is then (52 - 2) / 3, above 16. A
    // lowered scale would make left and top wrong.
    const int maxSide = static_cast<int>(std::ceil(std::max(whole.x, whole.y) * texelsPerUnit)) + 4;
    const SpriteImage full = RasteriseSprite(sprite, texelsPerUnit, maxSide);

    // Where the picture's top left pixel lies in the full image (rows from the top).
    const Vec2 centre = (area.min + area.max) * 0.5f;
    const float half = static_cast<float>(side) * 0.5f / texelsPerUnit;
    // Rounded to whole texels, so the content may sit up to half a texel off. Negative where the
    // window starts outside the full image; pixels there stay 0, transparent.
    const int left =
        static_cast<int>(std::lround((centre.x - half - full.frame.min.x) * texelsPerUnit));
    const int top =
        static_cast<int>(std::lround((full.frame.max.y - centre.y - half) * texelsPerUnit));

    SpriteImage picture;
    picture.width = side;
    picture.height = side;
    picture.columns = side;
    picture.pixels.assign(static_cast<std::size_t>(side) * side, 0u);
    picture.frame = {centre - Vec2{half, half}, centre + Vec2{half, half}};
    for (int y = 0; y < side; ++y) {
        const int sourceY = top + y;
        if (sourceY < 0 || sourceY >= full.height) {
            continue;
        }
        for (int x = 0; x < side; ++x) {
            const int sourceX = left + x;
            if (sourceX >= 0 && sourceX < full.width) {
                picture.pixels[static_cast<std::size_t>(y) * side + x] =
                    full.pixels[static_cast<std::size_t>(sourceY) * full.width + sourceX];
            }
        }
    }
    return picture;
}

// Rows are read width * 4 bytes apart, so the picture must hold all its columns, as those from
// DrawSpritePicture do.
void WritePng(const SpriteImage& picture, const std::filesystem::path& file) {
    // SDL only reads the pixels; the surface does not own them.
    std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> surface(
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(picture.pixels.data()),
                                           picture.width, picture.height, 32, picture.width * 4,
                                           SDL_PIXELFORMAT_ARGB8888),
        SDL_FreeSurface);
    if (!surface) {
        throw std::runtime_error("cannot write " + file.string() + ": " + SDL_GetError());
    }
    if (std::string error = SavePng(surface.get(), file); !error.empty()) {
        throw std::runtime_error("cannot write " + file.string() + ": " + error);
    }
}

}  // namespace engine
