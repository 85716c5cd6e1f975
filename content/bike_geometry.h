#pragma once
// Where the parts of every bike lie, in the bike's own units (metres; the origin is the bike
// object's position, near the frame's centre of mass; x forward, y up). The art is drawn around
// these and the colliders are made from them, so a picture always matches its body. All bikes
// share them: the shop changes only the pictures.

#include <array>

#include "engine/scene/math.h"

namespace content::bike {

inline constexpr engine::Vec2 kRearAxle{-0.8f, -0.45f};
inline constexpr engine::Vec2 kFrontAxle{0.8f, -0.45f};
inline constexpr float kWheelRadius = 0.35f;

/// The box of rider and upper bike: whatever it hits kills the rider.
inline constexpr engine::Vec2 kBodyBoxCentre{-0.1f, 0.51f};
inline constexpr engine::Vec2 kBodyBoxSize{0.9f, 0.98f};

/// The frame below the box, between the wheels: it may touch the road without harm.
inline constexpr std::array<engine::Vec2, 4> kChassis{
    {{-0.6f, -0.3f}, {0.55f, -0.3f}, {0.62f, 0.3f}, {-0.55f, 0.02f}}};

}  // namespace content::bike
