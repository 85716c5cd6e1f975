#pragma once
// Writes an SDL surface as a PNG file (stb_image_write on the desktop; the web build has no
// screenshot files and always fails, with the reason).

#include <filesystem>
#include <string>

struct SDL_Surface;

namespace engine {

/// Empty on success, else why the file was not written.
std::string SavePng(SDL_Surface* surface, const std::filesystem::path& file);

}  // namespace engine
