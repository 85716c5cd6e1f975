#pragma once
// The 2D physics of the host, on Box2D (1 world unit = 1 metre, angles in degrees in the API).
// Owns the Box2D world; the Rigidbody, Collider and WheelJoint components find it through
// Engine::GetSystem and keep their Box2D objects in it. Main thread only.
//
// Each fixed step, in this order:
//   1. bodies and static colliders whose transform was moved by code (Transform::MoveCount
//      changed, also through an ancestor) are teleported there, keeping their velocity;
//      colliders enabled or changed since the last step get their fixtures, pending wheel
//      joints are made;
//   2. one Box2D step of Time::kFixedDeltaTime;
//   3. simulated bodies write their pose back to their transforms, parents before children;
//   4. contact and trigger events go to the behaviours of both objects (see below).
//
// Events are kept per pair of colliders: Enter when the pair starts touching, Stay in every
// step at whose end it touches (the step of the Enter included, after it), Exit when it stops.
// Each side is told with Contact::own set to its collider; the handlers run on the collider's
// object and, for a collider on a child of its body, on the Rigidbody's object too. A pair
// touches only when at least one of the two bodies is dynamic (Box2D's rule).
//
// Handlers may create, destroy, disable and move anything: events are collected during the
// step and delivered after it, and events caused by the handlers are delivered in the same
// pass, after those already queued. A collider that loses its contacts by being disabled,
// deactivated or destroyed (or whose body is) reports Exit at once, inside the call that took it
// away; for destruction that is the end of the frame, and objects being destroyed are not told.

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/app/engine_system.h"
#include "engine/scene/math.h"

class b2World;

namespace engine {

class Collider;
class Component;
class ContactTracker;
class Engine;
class Rigidbody;
class WheelJoint;

class PhysicsSystem : public EngineSystem {
public:
    static constexpr Vec2 kDefaultGravity{0.0f, -9.81f};

    explicit PhysicsSystem(Engine& engine);
    /// The Engine removes its systems after the world, so no component outlives this.
    ~PhysicsSystem() override;
    PhysicsSystem(const PhysicsSystem&) = delete;
    PhysicsSystem& operator=(const PhysicsSystem&) = delete;

    /// In metres per second squared.
    Vec2 Gravity() const;
    void SetGravity(Vec2 gravity);

    void FixedStep() override;

private:
    friend class Collider;
    friend class Rigidbody;
    friend class WheelJoint;

    /// The engine's physics system, or nullptr after an error line saying that `component`
    /// (of kind `kind`) does nothing without one.
    static PhysicsSystem* Find(Component& component, std::string_view kind);

    b2World& World() { return *world_; }
    ContactTracker& Contacts() { return *contacts_; }
    /// Delivers the Exit events of contacts taken away by a call from outside the step.
    void DeliverRemovals();

    void Add(Rigidbody& body) { bodies_.push_back(&body); }
    void Add(WheelJoint& joint) { joints_.push_back(&joint); }
    /// Returns the collider's id, which orders contact pairs the same way in every run.
    std::uint64_t Add(Collider& collider);
    void Remove(Rigidbody& body);
    void Remove(Collider& collider);
    void Remove(WheelJoint& joint);
    const std::vector<WheelJoint*>& Joints() const { return joints_; }

    void WriteBack();

    Engine& engine_;
    std::unique_ptr<ContactTracker> contacts_;
    std::unique_ptr<b2World> world_;
    std::vector<Rigidbody*> bodies_;
    std::vector<Collider*> colliders_;
    std::vector<WheelJoint*> joints_;
    std::uint64_t nextColliderId_ = 1;
    bool stepping_ = false;
};

}  // namespace engine
