// The joint is made at a fixed step, after the bodies have been moved to their transforms, so a
// wheel put back by code is joined where it now is. It is removed at once on disable, which
// is what throws a wheel off in the middle of a step's handlers.

#include "engine/physics/wheel_joint.h"

#include <cmath>
#include <string>

#include <box2d/box2d.h>

#include "engine/app/engine.h"
#include "engine/physics/box2d_convert.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/scene_object.h"

namespace engine {

// A joint that never registered has no physics_ and nothing to undo. If the frame's or the wheel's
// Rigidbody went first, its destructor has already destroyed the Box2D joint and cleared joint_,
// so Release does nothing here.
WheelJoint::~WheelJoint() {
    if (physics_) {
        Release();
        physics_->Remove(*this);
    }
}

void WheelJoint::Error(const std::string& message) const {
    GetEngine().GetLog().Error("WheelJoint on \"" + Object().Name() + "\": " + message);
}

void WheelJoint::SetConnectedBody(Rigidbody* frame) {
    if (!physics_ && frame) {
        // Known to the system from now on, so that the frame going away before this joint
        // wakes still clears the pointer.
        Register(frame->GetEngine().GetSystem<PhysicsSystem>());
    }
    connected_ = frame;
    // A new frame may fail for a new reason, so the error may be written once more.
    reported_ = false;
    Release();
}

void WheelJoint::SetAnchor(Vec2 anchor) {
    if (!std::isfinite(anchor.x) || !std::isfinite(anchor.y)) {
        Error("the anchor must be finite; it stays as it was");
        return;
    }
    anchor_ = anchor;
    // The anchor is fixed into the Box2D joint when it is made, so the old joint goes and the next
    // fixed step builds one with the new value.
    Release();
}

void WheelJoint::SetAxis(Vec2 axis) {
    // Checking the length covers both components at once: a NaN or infinite one makes it
    // non-finite. An axis of (3, 4) has length 5 and is stored as (0.6, 0.8).
    const float length = axis.Length();
    if (!std::isfinite(length) || length < 1e-6f) {
        Error("the axis must be a finite, non-zero direction; it stays as it was");
        return;
    }
    axis_ = axis / length;
    Release();
}

void WheelJoint::SetSuspension(float frequencyHz, float dampingRatio) {
    if (!(std::isfinite(frequencyHz) && frequencyHz > 0.0f && std::isfinite(dampingRatio) &&
          dampingRatio >= 0.0f)) {
        Error("the suspension needs a frequency > 0 and a damping ratio >= 0, not " +
              std::to_string(frequencyHz) + " and " + std::to_string(dampingRatio) +
              "; it stays as it was");
        return;
    }
    frequency_ = frequencyHz;
    dampingRatio_ = dampingRatio;
    if (joint_) {
        float stiffness = 0.0f;
        float damping = 0.0f;
        // Stiffness and damping can change on the living joint, so the wheel stays attached. Both
        // depend on the masses of the two bodies, hence the conversion from frequency and ratio
        // here.
        b2LinearStiffness(stiffness, damping, frequency_, dampingRatio_, joint_->GetBodyA(),
                          joint_->GetBodyB());
        joint_->SetStiffness(stiffness);
        joint_->SetDamping(damping);
    }
}

void WheelJoint::SetUseMotor(bool use) {
    useMotor_ = use;
    if (joint_) {
        joint_->EnableMotor(use);
    }
}

void WheelJoint::SetMotorSpeed(float degreesPerSecond) {
    if (!std::isfinite(degreesPerSecond)) {
        Error("the motor speed must be finite; it stays as it was");
        return;
    }
    motorSpeed_ = degreesPerSecond;
    if (joint_) {
        joint_->SetMotorSpeed(degreesPerSecond * kDegToRad);
    }
}

void WheelJoint::SetMaxMotorTorque(float torque) {
    if (!(std::isfinite(torque) && torque >= 0.0f)) {
        Error("the maximum motor torque must be finite and >= 0, not " + std::to_string(torque) +
              "; it stays as it was");
        return;
    }
    maxMotorTorque_ = torque;
    if (joint_) {
        joint_->SetMaxMotorTorque(torque);
    }
}

// With a null system the joint stays unregistered, and Awake tries again through Find, which
// writes the error line.
void WheelJoint::Register(PhysicsSystem* physics) {
    physics_ = physics;
    if (physics_) {
        physics_->Add(*this);
    }
}

void WheelJoint::Awake() {
    // SetConnectedBody may have registered the joint already; a second Add would list it twice.
    if (!physics_) {
        Register(PhysicsSystem::Find(*this, "WheelJoint"));
    }
}

void WheelJoint::OnEnable() {
    live_ = true;
}

void WheelJoint::OnDisable() {
    // Cleared along with the joint, or the next fixed step would make it again.
    live_ = false;
    Release();
}

void WheelJoint::SyncFromTransform() {
    if (!live_ || joint_) {
        return;
    }
    Rigidbody* wheel = Object().GetComponent<Rigidbody>();
    // A Rigidbody has no body_ until it wakes, so this is tried again at every step, while
    // reported_ keeps the log to one line.
    if (!wheel || !connected_ || wheel == connected_ || !wheel->body_ || !connected_->body_) {
        if (!reported_) {
            Error(
                "cannot join: it needs a Rigidbody on its own object and a connected Rigidbody "
                "on another object");
            reported_ = true;
        }
        return;
    }
    b2Body* frame = connected_->body_;
    b2Body* body = wheel->body_;
    const Vec2 scale = GetTransform().LossyScale();
    b2WheelJointDef def;
    // Box2D bodies carry no scale, so it is applied to the anchor by hand: (1, 0.5) at scale (2,
    // 2) becomes (2, 1) before the body's pose is added. The frame goes first because the axis is
    // fixed in the first body.
    def.Initialize(frame, body,
                   body->GetWorldPoint(ToB2({anchor_.x * scale.x, anchor_.y * scale.y})),
                   frame->GetWorldVector(ToB2(axis_)));
    def.enableMotor = useMotor_;
    def.motorSpeed = motorSpeed_ * kDegToRad;
    def.maxMotorTorque = maxMotorTorque_;
    b2LinearStiffness(def.stiffness, def.damping, frequency_, dampingRatio_, frame, body);
    // Rigidbody's destructor reads this pointer back to clear joint_.
    def.userData.pointer = reinterpret_cast<uintptr_t>(this);
    joint_ = static_cast<b2WheelJoint*>(physics_->World().CreateJoint(&def));
}

void WheelJoint::Release() {
    if (joint_) {
        physics_->World().DestroyJoint(joint_);
        // A null joint_ makes a repeated Release harmless and tells SyncFromTransform that the
        // joint is missing.
        joint_ = nullptr;
    }
}

}  // namespace engine
