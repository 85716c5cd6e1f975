/*
 * Converts a surface to a byte order stb understands and writes it out; every failure comes back
 * as a non-empty text.
 */
#include "engine/platform/png_file.h"

#include <SDL.h>
#include <stb_image_write.h>

#include <cerrno>
#include <cstring>
#include <memory>

namespace engine {

std::string SavePng(SDL_Surface* surface, const std::filesystem::path& file) {
    // stb writes packed bytes in memory order: RGBA where the surface has alpha, else RGB.
    const bool alpha = SDL_ISPIXELFORMAT_ALPHA(surface->format->format);
    const int channels = alpha ? 4 : 3;
    std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> packed(
        SDL_ConvertSurfaceFormat(surface, alpha ? SDL_PIXELFORMAT_RGBA32 : SDL_PIXELFORMAT_RGB24,
                                 0),
        SDL_FreeSurface);
    if (!packed) {
        return SDL_GetError();
    }
    // Cleared so that a value found after a failed write is not left over from an earlier call.
    errno = 0;
    // The pitch goes along as the row stride because SDL may pad rows beyond width times channels.
    if (!stbi_write_png(file.string().c_str(), packed->w, packed->h, channels, packed->pixels,
                        packed->pitch)) {
        return errno ? std::strerror(errno) : "the PNG could not be written";
    }
    return {};
}

}  // namespace engine
