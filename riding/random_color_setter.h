#pragma once
// The background colour: after every death the background sprite takes one of five bright
// colours at random (from the engine's seeded generator). Main thread only.

#include <cstdint>
#include <vector>

#include "engine/scene/behaviour.h"

namespace engine {
class SpriteRenderer;
}

class RandomColorSetter : public engine::Behaviour {
public:
    /// A colour with 8 bits per channel.
    struct Color32 {
        std::uint8_t r = 0;
        std::uint8_t g = 0;
        std::uint8_t b = 0;
        std::uint8_t a = 255;
    };

    /// Scene reference, not owned.
    engine::SpriteRenderer* Background = nullptr;
    /// Replaced at start by the game's five background colours.
    std::vector<Color32> Colors;

    void Start() override;
    /// Gives Background a colour of Colors chosen uniformly (the same one may come twice).
    void BeddelLounDialLbackground();
};
