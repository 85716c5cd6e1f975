/*
 * Picks a palette entry, scales its bytes to the range 0 to 1 and gives the camera a gradient from
 * that colour to a mix with the ground shade.
 */
#include "riding/random_color_setter.h"

#include "engine/app/engine.h"
#include "engine/render/camera.h"

void RandomColorSetter::Start() {
    Colors = {{0, 23, 255, 255},
              {255, 0, 0, 255},
              {251, 0, 255, 255},
              {0, 255, 213, 255},
              {101, 255, 0, 255}};
}

void RandomColorSetter::BeddelLounDialLbackground() {
    if (Colors.empty()) {
        return;
    }
    // The result is used directly as an index, so size() itself must lie outside the range.
    const int i = GetEngine().GetRandom().Range(0, static_cast<int>(Colors.size()));
    if (!Background) {
        GetEngine().GetLog().Error("RandomColorSetter: no Background camera is set");
        return;
    }
    const Color32 c = Colors[static_cast<std::size_t>(i)];
    Paint(*Background, {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f});
}

void RandomColorSetter::Paint(engine::Camera& background, engine::Color color) {
    // Linear mix with a share of 0.2: a red of 1.0 becomes 1.0 + (0.02 - 1.0) * 0.2 = 0.804.
    auto mix = [&](float own, float ground) { return own + (ground - own) * kGroundShade; };
    background.SetBackgroundGradient(
        color, {mix(color.r, kGround.r), mix(color.g, kGround.g), mix(color.b, kGround.b), 1.0f});
}
