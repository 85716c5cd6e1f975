#pragma once
// The look of the road chunks: vector sprites for the fills, gems, obstacles, boost areas and
// decorations, the gems' sparkle, and the sizes and drawing orders they share. Sprites are made
// when a template is loaded and shared by every copy. Obstacles glow red, so that whatever
// kills can be told at a glance.

#include <memory>
#include <vector>

#include "engine/render/particle_system.h"
#include "engine/render/sprite.h"
#include "engine/scene/math.h"

namespace content::art {

// Drawing orders (lower first). The riding objects are expected above kGemOrder.
inline constexpr int kDecorOrder = -30;
inline constexpr int kFillOrder = -20;
inline constexpr int kBoostOrder = -10;
inline constexpr int kRoadLineOrder = 0;
inline constexpr int kObstacleOrder = 5;
inline constexpr int kGemOrder = 10;

// The glowing road line, in world units.
inline constexpr float kRoadLineWidth = 0.12f;
inline constexpr float kRoadGlowWidth = 0.35f;
inline constexpr float kRoadGlowStrength = 0.7f;
/// How far below the road level (y = 0, where every chunk's road ends) a road's filled body
/// reaches, fading out.
inline constexpr float kFillDepth = 12.0f;

/// The gem's pick-up area.
inline constexpr float kGemRadius = 0.35f;

/// The body under a road line, in greys that the theme colour tints, fading out from the road
/// level down to kFillDepth below it (or to the line's lowest point, if that is deeper). It ends
/// hard where the line does, so that pieces laid end to end meet without a seam.
std::shared_ptr<const engine::Sprite> RoadFill(const std::vector<engine::Vec2>& line);
std::shared_ptr<const engine::Sprite> Gem();
engine::ParticleSettings GemSparkle();
/// The width of one tooth of a row of spikes `width` wide (the teeth are about 0.45 wide).
float SpikeToothWidth(float width);
/// A row of teeth standing on the origin, `size` wide and high.
std::shared_ptr<const engine::Sprite> Spikes(engine::Vec2 size);
/// A barrel standing on the origin.
std::shared_ptr<const engine::Sprite> Barrel(engine::Vec2 size);
/// A saw blade centred on the origin.
std::shared_ptr<const engine::Sprite> Saw(float radius);
/// A panel standing on the origin with chevrons along `direction`: two bold orange ones for a
/// one-shot kick, three yellow ones for a continuous push.
std::shared_ptr<const engine::Sprite> Boost(engine::Vec2 size, engine::Vec2 direction,
                                            bool oneShot);
/// A pinwheel centred on the origin.
std::shared_ptr<const engine::Sprite> Spinner(float radius);

}  // namespace content::art
