#pragma once
// A simulated body: the object's pose follows Box2D, and the colliders on the object and on its
// descendants without a Rigidbody of their own form its shape. Dynamic bodies move under gravity,
// forces and contacts; kinematic ones only by their velocity. Disabling the component, or
// deactivating the object, takes the body out of the simulation; it keeps its velocity.
//
// Units: metres, seconds, kilograms, Newtons; angles and angular velocities in degrees.
// Settings made before the body exists (the object not yet active) are applied when it is made.
// Without a PhysicsSystem in the engine the component writes one error line and does nothing.

#include <cstdint>

#include "engine/scene/behaviour.h"
#include "engine/scene/math.h"

class b2Body;

namespace engine {

class PhysicsSystem;

class Rigidbody : public Behaviour {
public:
    Rigidbody() = default;
    ~Rigidbody() override;

    bool IsKinematic() const { return kinematic_; }
    /// Switching to kinematic stops the body (velocity and angular velocity become zero).
    void SetKinematic(bool kinematic);

    /// Damping of the linear velocity, per second (0: none).
    float LinearDrag() const { return linearDrag_; }
    void SetLinearDrag(float drag);
    float AngularDrag() const { return angularDrag_; }
    void SetAngularDrag(float drag);
    float GravityScale() const { return gravityScale_; }
    void SetGravityScale(float scale);
    bool FreezeRotation() const { return freezeRotation_; }
    void SetFreezeRotation(bool freeze);

    /// World velocity in metres per second.
    Vec2 Velocity() const;
    void SetVelocity(Vec2 velocity);
    /// Degrees per second, counter-clockwise.
    float AngularVelocity() const;
    void SetAngularVelocity(float degreesPerSecond);

    /// The mass the colliders' densities give, in kilograms (0 while kinematic). It follows
    /// collider changes from the next fixed step on.
    float Mass() const;

    /// A force in world axes, in Newtons, applied at the centre of mass during the next fixed
    /// step (forces added before one step add up).
    void AddForce(Vec2 force);
    /// A torque in Newton metres, counter-clockwise, applied during the next fixed step.
    void AddTorque(float torque);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class Collider;
    friend class PhysicsSystem;
    friend class WheelJoint;

    bool CheckSetting(const char* what, float value, bool allowNegative);
    void CreateBody();
    /// Teleports the body to its transform if code moved it since the last sync.
    void SyncFromTransform();
    void WriteBack();

    PhysicsSystem* physics_ = nullptr;
    b2Body* body_ = nullptr;
    std::uint64_t seenMoves_ = 0;
    bool kinematic_ = false;
    float linearDrag_ = 0.0f;
    float angularDrag_ = 0.0f;
    float gravityScale_ = 1.0f;
    bool freezeRotation_ = false;
    Vec2 velocity_;  // until the body exists
    float angularVelocity_ = 0.0f;
};

}  // namespace engine
