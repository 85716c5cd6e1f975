#pragma once
// The bike controller, on the bike (the scene object tagged "Player", a physics body with a front
// and a rear wheel, each a body of its own joined to the bike by a motorised wheel joint). It
// turns the single input, holding the screen (or a key or pad button that stands for it, see
// Input::GetPress), into riding: on the road the wheel motors drive, released they roll freely,
// in the air holding turns the bike. It counts full turns as flips,
// kills the rider on a body hit or an "Enemy", collects gems, advances the tutorial at its
// markers, and after a death books the run and hands over to the game-over screen 2.5 seconds
// of scaled time later. A bike that falls below the road (fallDepth) dies like any other. The
// references are scene references, not owned. Main thread only.

#include <cstdint>

#include "engine/scene/behaviour.h"
#include "engine/scene/math.h"
#include "engine/time/routine.h"
#include "riding/race_listener.h"
#include "riding/vector3.h"

namespace engine {
class CircleCollider;
class Rigidbody;
class SceneObject;
class Text;
class WheelJoint;
}  // namespace engine

class ParticleSystemManager;
class RandomColorSetter;
class SoundsManager;
class StatsManager;

class PlayerController : public engine::Behaviour {
public:
    /// What the motor of every wheel joint is given.
    struct JointMotor {
        /// Degrees per second, the host's wheel-joint unit.
        float motorSpeed = 0.0f;
        float maxMotorTorque = 0.0f;
    };

    /// The game flow, told of each race's end; optional.
    RaceListener* GC = nullptr;
    ParticleSystemManager* PSM = nullptr;
    StatsManager* SM = nullptr;
    RandomColorSetter* RCS = nullptr;
    /// Taken at start from the object tagged "SoundsManager".
    SoundsManager* SNM = nullptr;
    /// Motor speed while driving, degrees per second; negative drives to the right.
    float Speed = 0.0f;
    static inline bool isDead = false;
    /// A bike whose centre is below this height has left the road for good, and the race ends:
    /// the scene puts it well below its lowest road (the chunks' pits are a few units below 0).
    float fallDepth = -15.0f;
    /// The motors have been released since the last drive step.
    bool brakePlayed = true;
    engine::SceneObject* F_Wheel = nullptr;
    engine::SceneObject* R_Wheel = nullptr;
    /// Optional.
    engine::SceneObject* M_Wheel = nullptr;
    // Per wheel, taken at start: the collider used while driving (cx) and while released (cy).
    engine::CircleCollider* F_Wheel_cx = nullptr;
    engine::CircleCollider* F_Wheel_cy = nullptr;
    engine::CircleCollider* R_Wheel_cx = nullptr;
    engine::CircleCollider* R_Wheel_cy = nullptr;
    // Taken at start; WheelMiddle may stay null.
    engine::WheelJoint* WheelOne = nullptr;
    engine::WheelJoint* WheelTwo = nullptr;
    engine::WheelJoint* WheelMiddle = nullptr;
    JointMotor jointMotor{0.0f, 1000.0f};
    /// Degrees the bike turns in each frame of a flip; positive is counter-clockwise.
    float flipTorque = 0.0f;
    /// Wheels touching the road, kept by the wheels' GroundDetection.
    static inline std::int32_t groundedWheels = 0;
    /// Seconds of scaled time the screen must be held in the air before the bike turns.
    float timeBeforeFlip = 0.25f;
    /// Seconds the screen has been held in the air; reset only by a hold on the road.
    float flipTime = 0.0f;
    std::int32_t gemsCollectedThisRace = 0;
    std::int32_t flipsMadeThisRace = 0;
    engine::Text* T_FlipText = nullptr;
    int initialFontSize = 0;
    /// Degrees turned in this run, counted at each crossing of the vertical.
    float totalRotation = 0.0f;
    /// The bike's horizontal direction at the previous frame.
    Vector3 lastPoint;

    PlayerController();

    /// Full turns of this run (totalRotation truncated, divided by 360).
    std::int32_t nrOfRotations() const;

    /// Kinematic wheels are not moved by the physics: they hold the bike where it stands.
    void SetKinematic(bool _isKinematic);
    /// Holds the bike where it stands, at rest: kinematic wheels, no velocity left on the bike
    /// or its wheels (a kinematic body would keep moving at its velocity).
    void Park();
    /// The death sequence: books the run, throws the wheels off, plays the effects, and schedules
    /// the game-over screen 2.5 seconds of scaled time later.
    void Die();
    /// Switches the wheels' physics on or off: bodies, every circle collider of the bike, joints.
    void RigidEnable(bool _istrue);

    void Start() override;
    void Update() override;
    void OnCollisionEnter(const engine::Contact& contact) override;
    void OnTriggerEnter(const engine::Contact& contact) override;

private:
    /// A wheel's place on the bike, so that it can be put back after a crash.
    struct Mount {
        engine::SceneObject* wheel = nullptr;
        engine::Vec2 position;
        float rotation = 0.0f;
    };

    void Throttle();
    void Brake();
    void Flip();
    void SetBikeCollider();
    void SetRoadCollider();
    void SetMenuAfterGameOver();
    engine::Routine BumpFlipText();

    /// Holding: drive on the road, turn after timeBeforeFlip in the air.
    void HoldStep();
    void CountFlips();
    void SetWheelDrag(float drag);
    void GiveMotor();
    void SetMotors(bool use);
    /// Puts the wheels back where they were mounted at start, at rest.
    void RemountWheels();

    Mount mounts_[2];  // front, rear
};
