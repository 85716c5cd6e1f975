#pragma once
// The interface's small pictures, drawn as vector art once at start.

#include <memory>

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

}  // namespace content::icons
