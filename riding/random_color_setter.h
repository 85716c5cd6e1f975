#pragma once
// The background colour: after every death the camera's background takes one of five bright
// colours at random (from the engine's seeded generator), darkening towards the ground. Main
// thread only.

#include <cstdint>
#include <vector>

#include "engine/scene/behaviour.h"

#include "engine/scene/math.h"

namespace engine {
class Camera;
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

    /// How much of the ground's shade the bottom of the background takes.
    static constexpr float kGroundShade = 0.2f;
    static constexpr engine::Color kGround{0.02f, 0.0f, 0.08f, 1.0f};

    /// Scene reference, not owned.
    engine::Camera* Background = nullptr;
    /// Replaced at start by the game's five background colours.
    std::vector<Color32> Colors;

    void Start() override;
    /// Gives Background a colour of Colors chosen uniformly (the same one may come twice).
    void BeddelLounDialLbackground();
    /// Paints `color` at the top of the background, shading it towards the ground below.
    static void Paint(engine::Camera& background, engine::Color color);
};
