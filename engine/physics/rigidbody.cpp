// The body is made when the component wakes (its object is active for the first time) and lives
// as long as the component; disabling only switches it off in Box2D. Colliders attach to it at
// the next fixed step, so the order in which a scene adds them does not matter.

#include "engine/physics/rigidbody.h"

#include <cmath>
#include <string>

#include <box2d/box2d.h>

#include "engine/app/engine.h"
#include "engine/physics/box2d_convert.h"
#include "engine/physics/collider.h"
#include "engine/physics/contact_tracker.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/wheel_joint.h"
#include "engine/scene/scene_object.h"

namespace engine {

Rigidbody::~Rigidbody() {
    // A joint may name this body before either of them woke.
    if (auto* system = GetEngine().GetSystem<PhysicsSystem>()) {
        for (WheelJoint* joint : system->Joints()) {
            if (joint->connected_ == this) {
                joint->connected_ = nullptr;
            }
        }
    }
    if (!physics_) {
        return;
    }
    physics_->Remove(*this);
    // Joints before the body; the colliders on it lose their fixtures and attach elsewhere at
    // the next step if they stay. No handler may run from a destructor.
    ContactTracker::Silence silence(physics_->Contacts());
    for (b2JointEdge* edge = body_->GetJointList(); edge;) {
        b2Joint* joint = edge->joint;
        edge = edge->next;
        // NOLINTNEXTLINE(performance-no-int-to-ptr): Box2D keeps user data as an integer
        reinterpret_cast<WheelJoint*>(joint->GetUserData().pointer)->joint_ = nullptr;
        physics_->World().DestroyJoint(joint);
    }
    for (b2Fixture* f = body_->GetFixtureList(); f; f = f->GetNext()) {
        // NOLINTNEXTLINE(performance-no-int-to-ptr): Box2D keeps user data as an integer
        reinterpret_cast<Collider*>(f->GetUserData().pointer)->ForgetBody();
    }
    physics_->World().DestroyBody(body_);
}

bool Rigidbody::CheckSetting(const char* what, float value, bool allowNegative) {
    if (std::isfinite(value) && (allowNegative || value >= 0.0f)) {
        return true;
    }
    GetEngine().GetLog().Error("Rigidbody on \"" + Object().Name() + "\": " + what + " must be " +
                               (allowNegative ? "finite" : "finite and >= 0") + ", not " +
                               std::to_string(value) + "; it stays as it was");
    return false;
}

void Rigidbody::SetKinematic(bool kinematic) {
    kinematic_ = kinematic;
    if (kinematic) {
        velocity_ = {};
        angularVelocity_ = 0.0f;
    }
    if (!body_) {
        return;
    }
    const b2BodyType type = kinematic ? b2_kinematicBody : b2_dynamicBody;
    if (body_->GetType() != type) {
        body_->SetType(type);  // ends the body's contacts
    }
    if (kinematic) {
        body_->SetLinearVelocity(b2Vec2_zero);
        body_->SetAngularVelocity(0.0f);
    }
    physics_->DeliverRemovals();
}

void Rigidbody::SetLinearDrag(float drag) {
    if (CheckSetting("the linear drag", drag, false)) {
        linearDrag_ = drag;
        if (body_) {
            body_->SetLinearDamping(drag);
        }
    }
}

void Rigidbody::SetAngularDrag(float drag) {
    if (CheckSetting("the angular drag", drag, false)) {
        angularDrag_ = drag;
        if (body_) {
            body_->SetAngularDamping(drag);
        }
    }
}

void Rigidbody::SetGravityScale(float scale) {
    if (CheckSetting("the gravity scale", scale, true)) {
        gravityScale_ = scale;
        if (body_) {
            body_->SetGravityScale(scale);
            body_->SetAwake(true);
        }
    }
}

void Rigidbody::SetFreezeRotation(bool freeze) {
    freezeRotation_ = freeze;
    if (body_) {
        body_->SetFixedRotation(freeze);
    }
}

Vec2 Rigidbody::Velocity() const {
    return body_ ? FromB2(body_->GetLinearVelocity()) : velocity_;
}

void Rigidbody::SetVelocity(Vec2 velocity) {
    velocity_ = velocity;
    if (body_) {
        body_->SetLinearVelocity(ToB2(velocity));
    }
}

float Rigidbody::AngularVelocity() const {
    return body_ ? body_->GetAngularVelocity() * kRadToDeg : angularVelocity_;
}

void Rigidbody::SetAngularVelocity(float degreesPerSecond) {
    angularVelocity_ = degreesPerSecond;
    if (body_) {
        body_->SetAngularVelocity(degreesPerSecond * kDegToRad);
    }
}

float Rigidbody::Mass() const {
    return body_ ? body_->GetMass() : 0.0f;
}

void Rigidbody::AddForce(Vec2 force) {
    if (body_) {
        body_->ApplyForceToCenter(ToB2(force), true);
    }
}

void Rigidbody::AddTorque(float torque) {
    if (body_) {
        body_->ApplyTorque(torque, true);
    }
}

void Rigidbody::Awake() {
    physics_ = PhysicsSystem::Find(*this, "Rigidbody");
    if (physics_) {
        CreateBody();
    }
}

void Rigidbody::CreateBody() {
    const Transform& t = GetTransform();
    b2BodyDef def;
    def.type = kinematic_ ? b2_kinematicBody : b2_dynamicBody;
    def.position = ToB2(t.Position());
    def.angle = t.Rotation() * kDegToRad;
    def.linearVelocity = ToB2(velocity_);
    def.angularVelocity = angularVelocity_ * kDegToRad;
    def.linearDamping = linearDrag_;
    def.angularDamping = angularDrag_;
    def.gravityScale = gravityScale_;
    def.fixedRotation = freezeRotation_;
    def.enabled = false;  // OnEnable follows when the component is enabled
    body_ = physics_->World().CreateBody(&def);
    seenMoves_ = t.MoveCount();
    physics_->Add(*this);
    // Colliders already placed on a static body or an ancestor's body move over to this one.
    for (Collider* collider : Object().GetComponentsInChildren<Collider>(true)) {
        collider->dirty_ = true;
    }
}

void Rigidbody::OnEnable() {
    if (body_) {
        body_->SetEnabled(true);
    }
}

void Rigidbody::OnDisable() {
    if (body_) {
        body_->SetEnabled(false);  // ends the body's contacts
        physics_->DeliverRemovals();
    }
}

void Rigidbody::SyncFromTransform() {
    const Transform& t = GetTransform();
    if (!body_ || t.MoveCount() == seenMoves_) {
        return;
    }
    seenMoves_ = t.MoveCount();
    body_->SetTransform(ToB2(t.Position()), t.Rotation() * kDegToRad);
    body_->SetAwake(true);
}

void Rigidbody::WriteBack() {
    if (body_ && body_->IsEnabled()) {
        GetTransform().SetWorldPoseFromSimulation(FromB2(body_->GetPosition()),
                                                  body_->GetAngle() * kRadToDeg);
    }
}

}  // namespace engine
