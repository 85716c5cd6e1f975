#pragma once
// The shop's pictures, drawn as vector art once when the shop screen is built: the decorations
// of the carousel items (frames, the light behind the current item, the badge icons), the road
// sample that the theme items and pages tint in each theme's colour, and the cards of the theme
// page. Sizes are in canvas reference units, to be shown at one unit per unit
// (shop/bike_picture.h), except the road sample, which is in world units like the bikes.

#include <memory>

#include "engine/scene/math.h"

namespace engine {
class Sprite;
}

namespace content::shop_art {

/// A rounded rectangle's glowing outline: `size` is the line's outer extent, `width` its width.
std::shared_ptr<const engine::Sprite> Frame(engine::Vec2 size, float width, engine::Color color);
/// Rays around a soft glow, `radius` long.
std::shared_ptr<const engine::Sprite> LightBurst(float radius, engine::Color color);
/// A padlock about `size` high.
std::shared_ptr<const engine::Sprite> Padlock(float size, engine::Color color);
/// A tick about `size` wide.
std::shared_ptr<const engine::Sprite> Tick(float size, engine::Color color);
/// A piece of road 2.8 world units long in white and greys, for tinting: the glowing line over
/// its body.
std::shared_ptr<const engine::Sprite> RoadSample();
/// A card face in the game's blues, lighter at the top, for tinting.
std::shared_ptr<const engine::Sprite> Card(engine::Vec2 size);

}  // namespace content::shop_art
