/*
 * Each setter builds a trial shape from the new value and the current other ones, and stores the
 * value only if Accept passes it. ShapeChanged then makes the next sync rebuild the fixture from
 * LocalShape.
 */
#include "engine/physics/colliders.h"

#include <utility>

namespace engine {

void CircleCollider::SetRadius(float radius) {
    if (Accept({Shape::Kind::Circle, {offset_}, radius})) {
        radius_ = radius;
        ShapeChanged();
    }
}

void CircleCollider::SetOffset(Vec2 offset) {
    if (Accept({Shape::Kind::Circle, {offset}, radius_})) {
        offset_ = offset;
        ShapeChanged();
    }
}

Collider::Shape CircleCollider::LocalShape() const {
    return {Shape::Kind::Circle, {offset_}, radius_};
}

Collider::Shape BoxCollider::Corners(Vec2 size, Vec2 offset, float angle) {
    const Vec2 h = size * 0.5f;
    Shape shape{Shape::Kind::Polygon, {{-h.x, -h.y}, {h.x, -h.y}, {h.x, h.y}, {-h.x, h.y}}, 0.0f};
    for (Vec2& p : shape.points) {
        // Turning before shifting keeps the rotation about the box's own centre: size (2, 1),
        // offset (3, 0) and 90 degrees take corner (-1, -0.5) to (0.5, -1), then (3.5, -1).
        p = Rotate(p, angle) + offset;
    }
    return shape;
}

void BoxCollider::SetSize(Vec2 size) {
    // Accept sees only corners, and a size of (-1, -1) yields a valid square, so signs are checked
    // here. The negated test also refuses NaN.
    if (!(size.x > 0.0f && size.y > 0.0f)) {
        Reject("both sides of the size must be > 0");
        return;
    }
    if (Accept(Corners(size, offset_, angle_))) {
        size_ = size;
        ShapeChanged();
    }
}

void BoxCollider::SetOffset(Vec2 offset) {
    if (Accept(Corners(size_, offset, angle_))) {
        offset_ = offset;
        ShapeChanged();
    }
}

void BoxCollider::SetAngle(float degrees) {
    if (Accept(Corners(size_, offset_, degrees))) {
        angle_ = degrees;
        ShapeChanged();
    }
}

Collider::Shape BoxCollider::LocalShape() const {
    return Corners(size_, offset_, angle_);
}

PolygonCollider::PolygonCollider()
    : points_{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}} {}

void PolygonCollider::SetPoints(std::vector<Vec2> points) {
    // The trial shape holds a copy, so the points can still be moved from afterwards.
    if (Accept({Shape::Kind::Polygon, points, 0.0f})) {
        points_ = std::move(points);
        ShapeChanged();
    }
}

Collider::Shape PolygonCollider::LocalShape() const {
    return {Shape::Kind::Polygon, points_, 0.0f};
}

void EdgeChainCollider::SetPoints(std::vector<Vec2> points) {
    if (Accept({Shape::Kind::Chain, points, 0.0f})) {
        points_ = std::move(points);
        ShapeChanged();
    }
}

// Until points are set this chain is empty, which Build refuses, leaving no fixture.
Collider::Shape EdgeChainCollider::LocalShape() const {
    return {Shape::Kind::Chain, points_, 0.0f};
}

}  // namespace engine
