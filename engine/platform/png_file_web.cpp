/*
 * Refuses every save with a fixed reason, using neither argument.
 */
#include "engine/platform/png_file.h"

namespace engine {

std::string SavePng(SDL_Surface*, const std::filesystem::path&) {
    return "the browser build writes no screenshot files";
}

}  // namespace engine
