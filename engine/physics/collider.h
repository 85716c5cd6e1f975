#pragma once
// Base of the shapes that collide or, as triggers, report overlaps. A collider belongs to the
// Rigidbody on its own object or, failing that, on the nearest ancestor (a compound body: the
// collider is placed by its object's position, rotation and scale relative to the body); with
// no Rigidbody up the chain it gets a static body of its own at its object's pose, which moves
// when code moves the object.
//
// Enabling (Behaviour::SetEnabled), activation and every setting change take effect at the next
// fixed step; disabling and deactivation remove the shape at once (with Exit events, see
// engine/physics/physics_system.h). Bad settings write an error line and keep the old value.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/behaviour.h"
#include "engine/scene/math.h"

class b2Body;
class b2Fixture;

namespace engine {

class PhysicsSystem;
class Rigidbody;

class Collider : public Behaviour {
public:
    ~Collider() override;

    /// A trigger (sensor) reports overlaps and pushes nothing.
    bool IsTrigger() const { return trigger_; }
    void SetTrigger(bool trigger);
    /// Friction coefficient, >= 0; two colliders combine as the square root of the product.
    float Friction() const { return friction_; }
    void SetFriction(float friction);
    /// Restitution, >= 0 (1: elastic); two colliders combine as the larger one.
    float Bounciness() const { return bounciness_; }
    void SetBounciness(float bounciness);
    /// Kilograms per square metre, >= 0; the body's mass is the sum over its colliders.
    float Density() const { return density_; }
    void SetDensity(float density);

    /// The body this collider is part of; nullptr while it has none or is on a static body.
    /// It turns to nullptr when that body is destroyed.
    Rigidbody* AttachedRigidbody() const { return attached_; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

protected:
    /// A shape in some frame (first the object's local space).
    struct Shape {
        enum class Kind { Circle, Polygon, Chain };
        Kind kind = Kind::Circle;
        std::vector<Vec2> points;  ///< the centre of a circle, the corners, or the chain
        float radius = 0.0f;
        bool operator==(const Shape&) const = default;
    };

    Collider() = default;
    /// The shape in the object's local space.
    virtual Shape LocalShape() const = 0;
    /// For setters: true if Box2D can take the shape; otherwise writes an error line naming the
    /// collider and what is wrong, and returns false.
    bool Accept(const Shape& shape) const;
    /// Writes the error line for a refused setting.
    void Reject(const std::string& problem) const;
    /// The shape is rebuilt at the next fixed step.
    void ShapeChanged();
    /// The component name used in error lines ("CircleCollider").
    virtual const char* KindName() const = 0;

private:
    friend class ContactTracker;
    friend class PhysicsSystem;
    friend class Rigidbody;

    /// What is wrong with a shape for Box2D, or an empty string.
    static std::string Problem(const Shape& shape);
    bool CheckMaterial(const char* what, float value);
    Rigidbody* FindRigidbody() const;
    /// The local shape in the body's frame (`owner` nullptr: this object's static body).
    Shape Place(const Rigidbody* owner) const;
    /// (Re)builds the fixture when it is missing, stale or its body changed; moves a static body
    /// after a move by code.
    void SyncFromTransform();
    void Build(Rigidbody* owner, Shape placed);
    /// Destroys the fixture (and the static body); contacts end.
    void Release();
    /// Called by a Rigidbody going away with this collider's fixture on its body.
    void ForgetBody();

    PhysicsSystem* physics_ = nullptr;
    std::uint64_t id_ = 0;
    b2Fixture* fixture_ = nullptr;
    b2Body* staticBody_ = nullptr;
    Rigidbody* attached_ = nullptr;
    std::optional<Shape> placed_;  // the shape the fixture was built from
    std::string lastProblem_;      // the last placement error written, to write it once
    std::uint64_t seenMoves_ = 0;
    bool live_ = false;   // enabled and active: wants a fixture
    bool dirty_ = false;  // must be rebuilt at the next sync
    bool trigger_ = false;
    float friction_ = 0.4f;
    float bounciness_ = 0.0f;
    float density_ = 1.0f;
};

}  // namespace engine
