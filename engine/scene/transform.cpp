/*
 * Keeps the links of the transform tree and converts between local and world values by walking the
 * parent chain. World values are not cached, so reading one costs more the deeper the node lies.
 * The setters store a local pose and then call MarkMoved, which raises the move counters of the
 * whole subtree. SetParent also carries out the activation steps of SceneObject.
 */
#include "engine/scene/transform.h"

#include <algorithm>

#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

namespace engine {

void Transform::SetParent(Transform* parent, bool keepWorldPose) {
    if (parent == parent_) {
        return;
    }
    // The world pose and the activation states must be read while the old parent is still linked.
    Vec2 worldPos = Position();
    float worldRot = Rotation();
    auto activation = owner_.SnapshotActivation();
    if (parent_) {
        std::erase(parent_->children_, this);
    }
    parent_ = parent;
    if (parent_) {
        parent_->children_.push_back(this);
    }
    owner_.RefreshActiveInHierarchy();
    if (owner_.IsUiElement()) {
        owner_.GetWorld().UiChanged();
    }
    if (keepWorldPose) {
        // Converted into the new parent's space. The local scale is kept, so the world scale may
        // change.
        SetPosition(worldPos);
        SetRotation(worldRot);
    } else {
        MarkMoved();
    }
    // Comes last because handlers may run here: links, flags and pose are settled by then.
    SceneObject::ApplyActivation(activation);
}

Transform* Transform::FindChild(std::string_view name) const {
    for (Transform* child : children_) {
        if (child->owner_.Name() == name) {
            return child;
        }
    }
    return nullptr;
}

bool Transform::IsDescendantOf(const Transform& ancestor) const {
    for (const Transform* t = parent_; t; t = t->parent_) {
        if (t == &ancestor) {
            return true;
        }
    }
    return false;
}

void Transform::SetLocalPosition(Vec2 position) {
    localPosition_ = position;
    MarkMoved();
}

void Transform::SetLocalRotation(float degrees) {
    localRotation_ = degrees;
    MarkMoved();
}

void Transform::SetLocalScale(Vec2 scale) {
    localScale_ = scale;
    MarkMoved();
}

Vec2 Transform::TransformPoint(Vec2 local) const {
    Vec2 point = local;
    for (const Transform* t = this; t; t = t->parent_) {
        // With scale 2, rotation 90 and position (5, 0), the local point (1, 0) becomes (2, 0),
        // then about (0, 2), then (5, 2).
        point = t->ToParent(point);
    }
    return point;
}

void Transform::TransformPoints(Vec2& a, Vec2& b) const {
    for (const Transform* t = this; t; t = t->parent_) {
        a = t->ToParent(a);
        b = t->ToParent(b);
    }
}

Vec2 Transform::InverseTransformPoint(Vec2 world) const {
    // The recursion undoes the outermost pose first. Each node then reverses ToParent: (5, 2) less
    // the position (5, 0) is (0, 2), turned by -90 about (2, 0), divided by scale 2 about (1, 0).
    Vec2 inParent = parent_ ? parent_->InverseTransformPoint(world) : world;
    Vec2 unrotated = Rotate(inParent - localPosition_, -localRotation_);
    // An axis with scale 0 has no inverse and gives 0 instead of a division by zero.
    return {localScale_.x != 0.0f ? unrotated.x / localScale_.x : 0.0f,
            localScale_.y != 0.0f ? unrotated.y / localScale_.y : 0.0f};
}

Vec2 Transform::Position() const {
    return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}

float Transform::Rotation() const {
    return parent_ ? parent_->Rotation() + localRotation_ : localRotation_;
}

Vec2 Transform::LossyScale() const {
    Vec2 parentScale = parent_ ? parent_->LossyScale() : Vec2{1.0f, 1.0f};
    return {parentScale.x * localScale_.x, parentScale.y * localScale_.y};
}

void Transform::SetPosition(Vec2 position) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(position) : position;
    MarkMoved();
}

void Transform::SetRotation(float degrees) {
    // Angles are not wrapped: under a parent at 30, a world angle of 400 is stored as 370.
    localRotation_ = parent_ ? degrees - parent_->Rotation() : degrees;
    MarkMoved();
}

void Transform::SetWorldPoseFromSimulation(Vec2 position, float degrees) {
    // The arithmetic of SetPosition and SetRotation without MarkMoved, so the counters of the
    // descendants stay unchanged too, although their world poses shift.
    localPosition_ = parent_ ? parent_->InverseTransformPoint(position) : position;
    localRotation_ = parent_ ? degrees - parent_->Rotation() : degrees;
}

void Transform::MarkMoved() {
    // Counts calls, not differences: setting the same value again raises it as well.
    ++moveCount_;
    if (owner_.IsUiElement()) {
        owner_.GetWorld().UiMoved();
    }
    for (Transform* child : children_) {
        child->MarkMoved();
    }
}

}  // namespace engine
