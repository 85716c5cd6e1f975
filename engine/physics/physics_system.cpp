// The physics components are behaviours because they need the lifecycle a behaviour gets:
// Awake to find this system, OnEnable / OnDisable to follow activation at once, and the
// destruction pass (where OnDisable runs while every object is still whole) to take their
// contacts away and tell the survivors.
//
// The system keeps plain lists of its components in the order they woke, so every pass over
// them (and so the whole simulation) runs the same way for the same scene and input. Box2D calls
// back only into the ContactTracker, which records; handlers run after the step, when the world
// is unlocked and may be changed freely.

#include "engine/physics/physics_system.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <box2d/box2d.h>

#include "engine/app/engine.h"
#include "engine/physics/box2d_convert.h"
#include "engine/physics/collider.h"
#include "engine/physics/contact_tracker.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheel_joint.h"
#include "engine/scene/scene_object.h"
#include "engine/time/time.h"

namespace engine {

namespace {
constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;
}  // namespace

PhysicsSystem::PhysicsSystem(Engine& engine)
    : engine_(engine),
      contacts_(std::make_unique<ContactTracker>()),
      world_(std::make_unique<b2World>(ToB2(kDefaultGravity))) {
    world_->SetContactListener(contacts_.get());
}

PhysicsSystem::~PhysicsSystem() = default;

PhysicsSystem* PhysicsSystem::Find(Component& component, std::string_view kind) {
    auto* system = component.GetEngine().GetSystem<PhysicsSystem>();
    if (!system) {
        component.GetEngine().GetLog().Error(
            std::string(kind) + " on \"" + component.Object().Name() +
            "\" does nothing: the engine has no PhysicsSystem (add one with "
            "engine.AddSystem(std::make_unique<engine::PhysicsSystem>(engine)))");
    }
    return system;
}

Vec2 PhysicsSystem::Gravity() const {
    return FromB2(world_->GetGravity());
}

void PhysicsSystem::SetGravity(Vec2 gravity) {
    if (!std::isfinite(gravity.x) || !std::isfinite(gravity.y)) {
        engine_.GetLog().Error("PhysicsSystem: gravity must be finite; it stays as it was");
        return;
    }
    world_->SetGravity(ToB2(gravity));
    // Sleeping bodies would not notice the change.
    for (Rigidbody* body : bodies_) {
        if (body->body_) {
            body->body_->SetAwake(true);
        }
    }
}

std::uint64_t PhysicsSystem::Add(Collider& collider) {
    colliders_.push_back(&collider);
    return nextColliderId_++;
}

void PhysicsSystem::Remove(Rigidbody& body) {
    std::erase(bodies_, &body);
}
void PhysicsSystem::Remove(Collider& collider) {
    std::erase(colliders_, &collider);
}
void PhysicsSystem::Remove(WheelJoint& joint) {
    std::erase(joints_, &joint);
}

void PhysicsSystem::DeliverRemovals() {
    if (!stepping_) {
        contacts_->Deliver();
    }
}

void PhysicsSystem::FixedStep() {
    stepping_ = true;
    // Index loops: an Exit handler cannot run here (its events wait for the delivery), but
    // nothing is lost if a list grows.
    for (std::size_t i = 0; i < bodies_.size(); ++i) {
        bodies_[i]->SyncFromTransform();
    }
    for (std::size_t i = 0; i < colliders_.size(); ++i) {
        colliders_[i]->SyncFromTransform();
    }
    for (std::size_t i = 0; i < joints_.size(); ++i) {
        joints_[i]->SyncFromTransform();
    }
    world_->Step(Time::kFixedDeltaTime, kVelocityIterations, kPositionIterations);
    WriteBack();
    contacts_->EndStep();
    stepping_ = false;
    contacts_->Deliver();
}

void PhysicsSystem::WriteBack() {
    // Parents first: a child's local pose is worked out from its parent's new pose.
    std::vector<std::pair<int, Rigidbody*>> order;
    order.reserve(bodies_.size());
    for (Rigidbody* body : bodies_) {
        int depth = 0;
        for (const Transform* t = body->GetTransform().Parent(); t; t = t->Parent()) {
            ++depth;
        }
        order.emplace_back(depth, body);
    }
    std::stable_sort(order.begin(), order.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& entry : order) {
        entry.second->WriteBack();
    }
}

}  // namespace engine
