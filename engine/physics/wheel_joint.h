#pragma once
// A wheel joint: holds this object's body (the wheel, a Rigidbody on this object) on a sprung
// suspension axis of the connected body (the frame), free to spin, optionally driven by a
// motor. Disabling the component (or deactivating the object) removes the joint at once, so the
// wheel comes off; enabling makes it again at the next fixed step, at the bodies' positions of
// that moment. Changing the connected body, anchor or axis remakes it the same way. Bad settings
// write an error line and keep the old value.

#include <string>

#include "engine/scene/behaviour.h"
#include "engine/scene/math.h"

class b2WheelJoint;

namespace engine {

class PhysicsSystem;
class Rigidbody;

class WheelJoint : public Behaviour {
public:
    ~WheelJoint() override;

    /// The frame; nullptr leaves the wheel free. It must be another object's Rigidbody.
    Rigidbody* ConnectedBody() const { return connected_; }
    void SetConnectedBody(Rigidbody* frame);
    /// Where the wheel is held, in this object's local space (default: its origin).
    Vec2 Anchor() const { return anchor_; }
    void SetAnchor(Vec2 anchor);
    /// The suspension direction in the frame's local axes (default: up); stored normalized.
    Vec2 Axis() const { return axis_; }
    void SetAxis(Vec2 axis);

    /// The suspension spring: frequency in Hz (> 0) and damping ratio (>= 0, 1: critical).
    /// The stiffness is worked out from the bodies' masses when the joint is made.
    float SuspensionFrequency() const { return frequency_; }
    float SuspensionDamping() const { return dampingRatio_; }
    void SetSuspension(float frequencyHz, float dampingRatio);

    bool UseMotor() const { return useMotor_; }
    void SetUseMotor(bool use);
    /// Degrees per second of the wheel relative to the frame; positive turns it
    /// counter-clockwise, which rolls it to the left on flat ground.
    float MotorSpeed() const { return motorSpeed_; }
    void SetMotorSpeed(float degreesPerSecond);
    /// Newton metres, >= 0.
    float MaxMotorTorque() const { return maxMotorTorque_; }
    void SetMaxMotorTorque(float torque);

    /// The joint exists now (enabled, active, both bodies there, made at a fixed step).
    bool IsAttached() const { return joint_ != nullptr; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsSystem;
    friend class Rigidbody;

    void Register(PhysicsSystem* physics);
    /// Makes the joint if it is wanted and missing.
    void SyncFromTransform();
    void Release();
    void Error(const std::string& message) const;

    PhysicsSystem* physics_ = nullptr;
    b2WheelJoint* joint_ = nullptr;
    Rigidbody* connected_ = nullptr;
    Vec2 anchor_;
    Vec2 axis_{0.0f, 1.0f};
    float frequency_ = 2.0f;
    float dampingRatio_ = 0.7f;
    bool useMotor_ = false;
    float motorSpeed_ = 0.0f;
    float maxMotorTorque_ = 1000.0f;
    bool live_ = false;      // enabled and active: wants the joint
    bool reported_ = false;  // the reason it cannot be made was written
};

}  // namespace engine
