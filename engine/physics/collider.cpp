// A collider keeps the shape it last built in its body's frame. At each fixed step it looks
// again only if it was changed or its object (or an ancestor) was moved by code, and builds a
// new fixture only if its body or its placed shape differs: moving a whole body by code leaves
// its fixtures alone, so it does not lose and regain its contacts.
//
// Box2D aborts on shapes it cannot take (too few or welded points, a zero area), so every shape
// is checked first: the setters check the local shape, the build checks the placed one, which
// a zero scale can still spoil.

#include "engine/physics/collider.h"

#include <algorithm>
#include <cmath>

#include <box2d/box2d.h>

#include "engine/app/engine.h"
#include "engine/physics/box2d_convert.h"
#include "engine/physics/contact_tracker.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/scene_object.h"

namespace engine {

namespace {

bool Finite(Vec2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

float DistanceSquared(Vec2 a, Vec2 b) {
    return Dot(a - b, a - b);
}

/// Box2D's polygon check: the points left after welding those closer than half the linear
/// slop must span an area (a triangle of them is a safe, simple witness).
bool SpansArea(const std::vector<Vec2>& points) {
    constexpr float kWeld = 0.5f * b2_linearSlop;
    std::vector<Vec2> unique;
    for (Vec2 p : points) {
        if (std::none_of(unique.begin(), unique.end(),
                         [&](Vec2 q) { return DistanceSquared(p, q) < kWeld * kWeld; })) {
            unique.push_back(p);
        }
    }
    const std::size_t n = unique.size();
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t j = i + 1; j < n; ++j) {
            for (std::size_t k = j + 1; k < n; ++k) {
                float twiceArea = std::abs(Cross(unique[j] - unique[i], unique[k] - unique[i]));
                if (twiceArea > 2.0f * b2_linearSlop * b2_linearSlop) {
                    return true;
                }
            }
        }
    }
    return false;
}

}  // namespace

Collider::~Collider() {
    if (!physics_) {
        return;
    }
    ContactTracker::Silence silence(physics_->Contacts());
    Release();
    physics_->Remove(*this);
}

std::string Collider::Problem(const Shape& shape) {
    if (!std::all_of(shape.points.begin(), shape.points.end(), Finite) ||
        !std::isfinite(shape.radius)) {
        return "the values must be finite";
    }
    switch (shape.kind) {
        case Shape::Kind::Circle:
            return shape.radius > 0.0f ? "" : "the radius must be > 0";
        case Shape::Kind::Polygon:
            if (shape.points.size() < 3 || shape.points.size() > b2_maxPolygonVertices) {
                return "a polygon takes 3 to 8 points, not " + std::to_string(shape.points.size());
            }
            return SpansArea(shape.points) ? "" : "the points must span an area";
        case Shape::Kind::Chain:
            if (shape.points.size() < 2) {
                return "a chain needs at least 2 points";
            }
            for (std::size_t i = 1; i < shape.points.size(); ++i) {
                if (DistanceSquared(shape.points[i - 1], shape.points[i]) <=
                    b2_linearSlop * b2_linearSlop) {
                    return "points " + std::to_string(i - 1) + " and " + std::to_string(i) +
                           " are closer than 5 mm";
                }
            }
            return "";
    }
    return "";
}

bool Collider::Accept(const Shape& shape) const {
    std::string problem = Problem(shape);
    if (!problem.empty()) {
        Reject(problem);
    }
    return problem.empty();
}

void Collider::Reject(const std::string& problem) const {
    GetEngine().GetLog().Error(std::string(KindName()) + " on \"" + Object().Name() +
                               "\": " + problem + "; it stays as it was");
}

bool Collider::CheckMaterial(const char* what, float value) {
    if (std::isfinite(value) && value >= 0.0f) {
        return true;
    }
    Reject(std::string(what) + " must be finite and >= 0, not " + std::to_string(value));
    return false;
}

void Collider::SetTrigger(bool trigger) {
    trigger_ = trigger;
    ShapeChanged();
}

void Collider::SetFriction(float friction) {
    if (CheckMaterial("the friction", friction)) {
        friction_ = friction;
        ShapeChanged();
    }
}

void Collider::SetBounciness(float bounciness) {
    if (CheckMaterial("the bounciness", bounciness)) {
        bounciness_ = bounciness;
        ShapeChanged();
    }
}

void Collider::SetDensity(float density) {
    if (CheckMaterial("the density", density)) {
        density_ = density;
        ShapeChanged();
    }
}

void Collider::ShapeChanged() {
    dirty_ = true;
    placed_.reset();
}

void Collider::Awake() {
    physics_ = PhysicsSystem::Find(*this, KindName());
    if (physics_) {
        id_ = physics_->Add(*this);
    }
}

void Collider::OnEnable() {
    live_ = true;
    dirty_ = true;
}

void Collider::OnDisable() {
    live_ = false;
    if (physics_) {
        Release();
        physics_->DeliverRemovals();
    }
}

Rigidbody* Collider::FindRigidbody() const {
    for (const Transform* t = &GetTransform(); t; t = t->Parent()) {
        if (auto* body = t->Object().GetComponent<Rigidbody>()) {
            return body;
        }
    }
    return nullptr;
}

Collider::Shape Collider::Place(const Rigidbody* owner) const {
    const Transform& own = GetTransform();
    const Transform* bodyNode = owner ? &owner->GetTransform() : &own;
    const Vec2 bodyScale = bodyNode->LossyScale();
    // The local transforms from this object up to the body's object, then the body's scale
    // (its position and rotation are the Box2D body's).
    auto toBody = [&](Vec2 p) {
        for (const Transform* t = &own; t != bodyNode; t = t->Parent()) {
            p = Rotate({p.x * t->LocalScale().x, p.y * t->LocalScale().y}, t->LocalRotation()) +
                t->LocalPosition();
        }
        return Vec2{p.x * bodyScale.x, p.y * bodyScale.y};
    };
    Shape shape = LocalShape();
    std::transform(shape.points.begin(), shape.points.end(), shape.points.begin(), toBody);
    const Vec2 scale = own.LossyScale();
    shape.radius *= std::max(std::abs(scale.x), std::abs(scale.y));
    if (shape.kind == Shape::Kind::Chain && scale.x * scale.y < 0.0f) {
        // A mirror swaps the sides; keep the solid side where it was drawn.
        std::reverse(shape.points.begin(), shape.points.end());
    }
    return shape;
}

void Collider::SyncFromTransform() {
    const std::uint64_t moves = GetTransform().MoveCount();
    if (!live_ || (!dirty_ && moves == seenMoves_)) {
        return;
    }
    Rigidbody* owner = FindRigidbody();
    if (owner && !owner->body_) {
        return;  // a Rigidbody that has not woken yet: try again next step
    }
    seenMoves_ = moves;
    dirty_ = false;
    Shape placed = Place(owner);
    if (fixture_ && owner == attached_ && placed_ == placed) {
        if (staticBody_) {
            staticBody_->SetTransform(ToB2(GetTransform().Position()),
                                      GetTransform().Rotation() * kDegToRad);
            // Box2D skips contacts whose bodies all sleep: wake what rests on it.
            for (b2ContactEdge* edge = staticBody_->GetContactList(); edge; edge = edge->next) {
                edge->other->SetAwake(true);
            }
        }
        return;
    }
    Build(owner, std::move(placed));
}

void Collider::Build(Rigidbody* owner, Shape placed) {
    Release();
    std::string problem = Problem(placed);
    if (!problem.empty()) {
        if (problem != lastProblem_) {
            GetEngine().GetLog().Error(std::string(KindName()) + " on \"" + Object().Name() +
                                       "\" has no shape: " + problem +
                                       " (after the object's scale)");
        }
        lastProblem_ = problem;
        return;
    }
    lastProblem_.clear();

    b2CircleShape circle;
    b2PolygonShape polygon;
    b2ChainShape chain;
    std::vector<b2Vec2> points(placed.points.size());
    std::transform(placed.points.begin(), placed.points.end(), points.begin(), ToB2);
    b2FixtureDef def;
    switch (placed.kind) {
        case Shape::Kind::Circle:
            circle.m_p = points.front();
            circle.m_radius = placed.radius;
            def.shape = &circle;
            break;
        case Shape::Kind::Polygon:
            polygon.Set(points.data(), static_cast<int32>(points.size()));
            def.shape = &polygon;
            break;
        case Shape::Kind::Chain: {
            // Box2D's chains collide on the right of their direction; ours on the left.
            std::reverse(points.begin(), points.end());
            const b2Vec2 before = 2.0f * points.front() - points[1];
            const b2Vec2 after = 2.0f * points.back() - points[points.size() - 2];
            chain.CreateChain(points.data(), static_cast<int32>(points.size()), before, after);
            def.shape = &chain;
            break;
        }
    }
    def.density = density_;
    def.friction = friction_;
    def.restitution = bounciness_;
    def.isSensor = trigger_;
    def.userData.pointer = reinterpret_cast<uintptr_t>(this);

    b2Body* body = nullptr;
    if (owner) {
        body = owner->body_;
    } else {
        b2BodyDef bodyDef;
        bodyDef.position = ToB2(GetTransform().Position());
        bodyDef.angle = GetTransform().Rotation() * kDegToRad;
        staticBody_ = body = physics_->World().CreateBody(&bodyDef);
    }
    fixture_ = body->CreateFixture(&def);
    attached_ = owner;
    placed_ = std::move(placed);
}

void Collider::Release() {
    if (fixture_) {
        fixture_->GetBody()->DestroyFixture(fixture_);
        fixture_ = nullptr;
    }
    if (staticBody_) {
        physics_->World().DestroyBody(staticBody_);
        staticBody_ = nullptr;
    }
    attached_ = nullptr;
    placed_.reset();
}

void Collider::ForgetBody() {
    fixture_ = nullptr;
    attached_ = nullptr;
    placed_.reset();
    dirty_ = true;
}

}  // namespace engine
