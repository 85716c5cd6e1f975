#pragma once
// Private to the UI toolkit: a text's lines as textures, drawn in white and tinted when shown.
// A line is rendered the first time it is on screen, so a long text in a scrolled area costs
// only what is seen; those of a hidden panel group kept ready are rendered ahead, a few a frame.

#include <cstdint>
#include <vector>

#include <SDL.h>

#include "engine/ui/text.h"

namespace engine {

struct LineTexture {
    bool made = false;
    SDL_Texture* texture = nullptr;  // null for an empty line
    int width = 0;
    int height = 0;
};

struct Text::Rendered {
    SDL_Renderer* renderer = nullptr;
    int pixelSize = 0;
    std::uint64_t layoutVersion = 0;
    std::vector<LineTexture> lines;

    Rendered() = default;
    Rendered(const Rendered&) = delete;
    Rendered& operator=(const Rendered&) = delete;
    ~Rendered() {
        for (LineTexture& line : lines) {
            if (line.texture) {
                SDL_DestroyTexture(line.texture);
            }
        }
    }
};

}  // namespace engine
