#pragma once
// How the shop shows vector sprites in the UI without stretching them: an image sized to its
// sprite's own bounds (one reference unit per sprite unit; scale the image's node to enlarge it)
// whose pivot is the sprite's origin, so the anchored position places the origin. The image's
// children are anchored at that origin too, so their positions are in sprite units from it.
//
// A bike picture is such an image showing a bike's body, with children "F_Wheel" and "R_Wheel"
// showing its wheel at the axles (the layout of the bike in the world). Main thread only.

#include <memory>

#include "engine/scene/math.h"

namespace engine {
class Image;
class Sprite;
}  // namespace engine

/// Gives `image` the sprite and fits its rectangle to it (a null sprite only clears it).
void ShowSprite(engine::Image& image, std::shared_ptr<const engine::Sprite> sprite);

/// Shows `body` on the picture and `wheel` on its "F_Wheel" and "R_Wheel" children; without a
/// wheel the children are hidden (a picture of a body alone).
void ShowBike(engine::Image& picture, std::shared_ptr<const engine::Sprite> body,
              const std::shared_ptr<const engine::Sprite>& wheel);

/// Tints the picture and its wheels.
void TintBike(engine::Image& picture, engine::Color color);

/// The wheel sprite a bike picture shows, or nullptr.
std::shared_ptr<const engine::Sprite> WheelOf(const engine::Image& picture);
