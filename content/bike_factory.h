#pragma once
// The bike as a scene object template: the object tagged "Player" with the frame's body (the box
// of rider and upper bike, which kills on impact, and a harmless chassis below it), the body
// sprite, the death particles, and two wheel children, front ("F_Wheel", first child) then rear
// ("R_Wheel", second child), each a body of its own with a driving and a released circle
// collider, a GroundDetection, a sprung wheel joint with a motor to the frame and the wheel
// sprite. The PlayerController on it is set up with the wheels, the riding values and its
// ParticleSystemManager; the scene sets its other references (GC, SM, RCS, T_FlipText).

#include "content/bike_art.h"
#include "engine/scene/math.h"
#include "engine/scene/world.h"

namespace content {

/// The riding values; the defaults are the game's.
struct BikeTuning {
    /// Wheel motor speed while driving, degrees per second (negative: to the right). At the
    /// wheel's radius this is a top speed of about 13.4 m/s: a little over the 12 m/s the road
    /// is laid out for, which the wheels' drag takes back in long flights.
    float speed = -2200.0f;
    /// Degrees the bike turns in each frame of a flip: a full turn in 30 frames (half a second),
    /// so that the road's longest flights (boost launches, about 48 frames) leave time for one
    /// after the quarter second of holding that starts it.
    float flipTorque = 12.0f;
    /// Kilograms per square metre of the chassis and of the rider's box (about 0.95 + 0.25 kg,
    /// the weight low in the frame), and of each wheel (about 0.08 kg): 1.35 kg in all, the
    /// weight the road's boost areas are set for. Light wheels keep the drag they are given
    /// while driving from braking the whole bike in the air.
    float chassisDensity = 1.8f;
    float bodyDensity = 0.3f;
    float wheelDensity = 0.2f;
    /// Grip of the driving collider and of the slightly smaller released one.
    float drivingFriction = 0.45f;
    float releasedFriction = 0.4f;
    float releasedRadiusShrink = 0.005f;
    /// The suspension: a spring of this frequency (Hz) and damping ratio.
    float suspensionFrequency = 6.0f;
    float suspensionDamping = 0.7f;
    /// Damping of the frame's spin in the air, per second.
    float angularDrag = 0.5f;
};

/// The gravity the game runs with (PhysicsSystem::SetGravity), metres per second squared.
inline constexpr engine::Vec2 kRidingGravity{0.0f, -20.0f};

engine::ObjectTemplate BikeTemplate(const BikeSprites& sprites, const BikeTuning& tuning = {});

}  // namespace content
