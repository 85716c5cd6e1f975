#pragma once
// The collider shapes. All values are in the object's local space (before its scale): a circle
// takes the larger of the two scale factors for its radius.

#include <vector>

#include "engine/physics/collider.h"

namespace engine {

class CircleCollider : public Collider {
public:
    float Radius() const { return radius_; }
    /// > 0; the default is 0.5.
    void SetRadius(float radius);
    Vec2 Offset() const { return offset_; }
    void SetOffset(Vec2 offset);

protected:
    Shape LocalShape() const override;
    const char* KindName() const override { return "CircleCollider"; }

private:
    float radius_ = 0.5f;
    Vec2 offset_;
};

class BoxCollider : public Collider {
public:
    Vec2 Size() const { return size_; }
    /// Both sides > 0; the default is 1 x 1.
    void SetSize(Vec2 size);
    Vec2 Offset() const { return offset_; }
    void SetOffset(Vec2 offset);
    /// Degrees counter-clockwise about the box's centre.
    float Angle() const { return angle_; }
    void SetAngle(float degrees);

protected:
    Shape LocalShape() const override;
    const char* KindName() const override { return "BoxCollider"; }

private:
    static Shape Corners(Vec2 size, Vec2 offset, float angle);

    Vec2 size_{1.0f, 1.0f};
    Vec2 offset_;
    float angle_ = 0.0f;
};

/// A convex polygon: the convex hull of 3 to 8 points (Box2D's limit) spanning an area.
class PolygonCollider : public Collider {
public:
    PolygonCollider();
    const std::vector<Vec2>& Points() const { return points_; }
    /// The default is a unit square about the origin.
    void SetPoints(std::vector<Vec2> points);

protected:
    Shape LocalShape() const override;
    const char* KindName() const override { return "PolygonCollider"; }

private:
    std::vector<Vec2> points_;
};

/// An open chain of edges, for roads. It is one-sided: solid on the left of the direction in
/// which the points run, so a road listed from left to right is solid from above and lets
/// whatever comes from below pass. Its ends are smooth for things rolling along it.
class EdgeChainCollider : public Collider {
public:
    const std::vector<Vec2>& Points() const { return points_; }
    /// At least 2 points, neighbours apart by more than 5 mm. Empty (no shape) by default.
    void SetPoints(std::vector<Vec2> points);

protected:
    Shape LocalShape() const override;
    const char* KindName() const override { return "EdgeChainCollider"; }

private:
    std::vector<Vec2> points_;
};

}  // namespace engine
