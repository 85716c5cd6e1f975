#pragma once
// The interface's small pictures, drawn as vector art once at start.

#include <memory>

#include "engine/render/sprite_picture.h"

namespace engine {
class Sprite;
}

namespace content::icons {

// Each call draws a new sprite; callers keep what they need.

/// A cut gem, about 1 x 1 units.
std::shared_ptr<const engine::Sprite> Gem();
/// Two bars.
std::shared_ptr<const engine::Sprite> Pause();
/// A trophy cup.
std::shared_ptr<const engine::Sprite> Trophy();
/// A white four-pointed sparkle with a soft glow, about 1 x 1 units; tinted by its image.
std::shared_ptr<const engine::Sprite> Spark();

/// The program's icon: the free bike in a wheelie over the road, on a rounded square that fills
/// kAppIconArea.
std::shared_ptr<const engine::Sprite> AppIcon();
inline constexpr engine::SpriteBounds kAppIconArea{{-0.5f, -0.5f}, {0.5f, 0.5f}};
/// AppIcon drawn at `side` x `side` pixels, for the window and the icon files.
engine::SpriteImage AppIconPicture(int side);

}  // namespace content::icons
