#pragma once
// The transform node of a scene object: parent, ordered children, and a local pose (position,
// rotation in degrees counter-clockwise, scale) relative to the parent. World values are derived
// on demand. A transform belongs to its scene object; the pointers it hands out stay valid until
// that object is destroyed at the end of a frame.

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/scene/math.h"

namespace engine {

class SceneObject;

class Transform {
public:
    explicit Transform(SceneObject& owner) : owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    SceneObject& Object() const { return owner_; }

    Transform* Parent() const { return parent_; }
    /// Moves this node under `parent` (nullptr: the scene root), appended as the last child.
    /// keepWorldPose keeps the world position and rotation; otherwise the local pose is kept.
    /// `parent` must not be this node or one of its descendants. Activation handlers run
    /// inside the call when the move changes whether the subtree is active.
    void SetParent(Transform* parent, bool keepWorldPose = false);
    /// Changes when a child is reparented, created under this node or destroyed: copy it before
    /// iterating across such calls.
    const std::vector<Transform*>& Children() const { return children_; }
    int ChildCount() const { return static_cast<int>(children_.size()); }
    Transform* Child(int index) const { return children_.at(index); }
    /// The first direct child with this name, or nullptr.
    Transform* FindChild(std::string_view name) const;
    bool IsDescendantOf(const Transform& ancestor) const;

    Vec2 LocalPosition() const { return localPosition_; }
    float LocalRotation() const { return localRotation_; }
    Vec2 LocalScale() const { return localScale_; }
    void SetLocalPosition(Vec2 position);
    void SetLocalRotation(float degrees);
    void SetLocalScale(Vec2 scale);

    Vec2 Position() const;
    float Rotation() const;
    /// The product of the scales up the chain (rotation is not taken into account for scale).
    Vec2 LossyScale() const;
    void SetPosition(Vec2 position);
    void SetRotation(float degrees);

    Vec2 TransformPoint(Vec2 local) const;
    /// TransformPoint of two points in one walk up the chain (the same arithmetic).
    void TransformPoints(Vec2& a, Vec2& b) const;
    Vec2 InverseTransformPoint(Vec2 world) const;

    /// Counts moves made through the setters on this node or any ancestor. The physics host
    /// compares it with the value it saw last to know which bodies were moved by code, the UI
    /// layout to know which elements moved.
    std::uint64_t MoveCount() const { return moveCount_; }

    /// Sets the world pose without counting it as a move by code (the physics host writes
    /// simulated poses back through this).
    void SetWorldPoseFromSimulation(Vec2 position, float degrees);

private:
    friend class World;
    void MarkMoved();
    /// A point of this node's space in its parent's space.
    Vec2 ToParent(Vec2 local) const {
        const Vec2 scaled{local.x * localScale_.x, local.y * localScale_.y};
        return Rotate(scaled, localRotation_) + localPosition_;
    }

    SceneObject& owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vec2 localPosition_;
    float localRotation_ = 0.0f;
    Vec2 localScale_{1.0f, 1.0f};
    std::uint64_t moveCount_ = 0;
};

}  // namespace engine
