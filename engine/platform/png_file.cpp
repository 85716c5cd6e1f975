#include "engine/platform/png_file.h"

#include <SDL.h>
#include <SDL_image.h>

namespace engine {

std::string SavePng(SDL_Surface* surface, const std::filesystem::path& file) {
    return IMG_SavePNG(surface, file.string().c_str()) == 0 ? std::string() : SDL_GetError();
}

}  // namespace engine
