/*
 * Helpers to place, show, hide and wire up scene objects. The anchored-position calls all end in
 * RectOf, which finds the node's RectNode or logs an error, so a node without one is never moved
 * by them. The plain transform calls accept 3D vectors but drop z through Flat and take rotation
 * as a single angle. Where a call exists for both an object and its transform, one form forwards
 * to the other.
 */
#include "common/scene_object_extension.h"

#include "diagnostics/log.h"
#include "engine/scene/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/panel_group.h"
#include "engine/ui/rect_node.h"

namespace {

/// The node's UI rectangle, or nullptr after the error line that getters and setters share.
engine::RectNode* RectOf(const engine::Transform& node) {
    auto* rect = node.Object().GetComponent<engine::RectNode>();
    if (!rect) {
        Utility::Log::Error("Get The {0} anchoredPosition is error .the RectTransform is null",
                            node.Object().Name());
    }
    return rect;
}

engine::Vec2 Flat(Vec3 v) {
    return {v.x, v.y};
}

}  // namespace

// A node without a rectangle gives a default Vec2, which the caller cannot tell from a real
// position; only the logged error shows the difference.
engine::Vec2 SceneObjectExtension::GetAnchoredPosition(const engine::Transform& node) {
    const engine::RectNode* rect = RectOf(node);
    return rect ? rect->AnchoredPosition() : engine::Vec2{};
}

engine::Vec2 SceneObjectExtension::GetAnchorPosition(const engine::SceneObject& object) {
    return GetAnchoredPosition(object.GetTransform());
}

engine::Vec2 SceneObjectExtension::GetAnchorPosition(const engine::Transform& node) {
    return GetAnchoredPosition(node);
}

Vec3 SceneObjectExtension::GetAnchorPosition3D(const engine::Transform& node) {
    const engine::Vec2 p = GetAnchoredPosition(node);
    // The position read has only x and y, so z is filled in as 0 and says nothing about the depth
    // last set.
    return {p.x, p.y, 0.0f};
}

void SceneObjectExtension::SetAnchoredPosition(engine::Transform& node, engine::Vec2 position) {
    if (engine::RectNode* rect = RectOf(node)) {
        rect->SetAnchoredPosition(position);
    }
}

void SceneObjectExtension::SetAnchoredPosition(engine::Transform& node, Vec3 position) {
    if (engine::RectNode* rect = RectOf(node)) {
        // Depth goes in as a separate argument; the Vec2 overload passes none.
        rect->SetAnchoredPosition3D(Flat(position), position.z);
    }
}

void SceneObjectExtension::SetAnchorPosition(engine::SceneObject& object, engine::Vec2 position) {
    SetAnchoredPosition(object.GetTransform(), position);
}

void SceneObjectExtension::SetAnchorPosition(engine::Transform& node, engine::Vec2 position) {
    SetAnchoredPosition(node, position);
}

void SceneObjectExtension::SetAnchorPosition3D(engine::Transform& node, Vec3 position) {
    // The Vec3 argument selects the overload that also passes z on.
    SetAnchoredPosition(node, position);
}

void SceneObjectExtension::Reset(engine::SceneObject& object) {
    Reset(object.GetTransform());
}

// These are local values, so the node ends up at its parent's origin, not the world's. Scale goes
// back to 1, as 0 would collapse the node.
void SceneObjectExtension::Reset(engine::Transform& node) {
    node.SetLocalPosition({});
    node.SetLocalRotation(0.0f);
    node.SetLocalScale({1.0f, 1.0f});
}

// Each flag lets one part through, and changeLocal is the one for scale. With only changePos set,
// a position of {1, 2, 3} writes {1, 2} as the local position and leaves rotation and scale as
// they were.
void SceneObjectExtension::SetSceneObjectTransform(engine::SceneObject& object, Vec3 position,
                                                   float degrees, Vec3 scale, bool changePos,
                                                   bool changeRot, bool changeLocal) {
    engine::Transform& node = object.GetTransform();
    if (changePos) {
        node.SetLocalPosition(Flat(position));
    }
    if (changeRot) {
        node.SetLocalRotation(degrees);
    }
    if (changeLocal) {
        node.SetLocalScale(Flat(scale));
    }
}

void SceneObjectExtension::SetSceneObjectPosition(engine::SceneObject& object, Vec3 position) {
    object.GetTransform().SetLocalPosition(Flat(position));
}

void SceneObjectExtension::SetSceneObjectRotation(engine::SceneObject& object, float degrees) {
    object.GetTransform().SetRotation(degrees);
}

void SceneObjectExtension::SetSceneObjectScale(engine::SceneObject& object, Vec3 scale) {
    object.GetTransform().SetLocalScale(Flat(scale));
}

void SceneObjectExtension::Show(engine::SceneObject& object) {
    // SetActive is called only for a real change, so showing an object that is already active does
    // nothing.
    if (!object.ActiveSelf()) {
        object.SetActive(true);
    }
}

void SceneObjectExtension::Show(engine::Transform& node) {
    Show(node.Object());
}

void SceneObjectExtension::Hide(engine::SceneObject& object) {
    if (object.ActiveSelf()) {
        object.SetActive(false);
    }
}

void SceneObjectExtension::Hide(engine::Transform& node) {
    Hide(node.Object());
}

// Judged by alpha alone: 0.01 counts as shown and 0 does not. A null group counts as not shown, so
// callers need no check of their own.
bool SceneObjectExtension::Shown(const engine::PanelGroup* group) {
    return group && group->Alpha() > 0.0f;
}

// Without a button the action is discarded and only the error line tells of it. Listeners are
// added, not replaced, so calling this twice registers two.
void SceneObjectExtension::OnClick(engine::SceneObject& object, std::function<void()> action) {
    auto* button = object.GetComponent<engine::Button>();
    if (!button) {
        Utility::Log::Error("OnClick: {0} has no button, so no click listener is added",
                            object.Name());
        return;
    }
    button->AddClickListener(std::move(action));
}

void SceneObjectExtension::OnClick(engine::SceneObject& object,
                                   std::function<void(engine::SceneObject&)> action) {
    // The lambda takes no argument, so this reaches the overload above instead of calling itself.
    // It owns the action, since the parameter ends with this call, but holds only a reference to
    // the object, which must still exist when the click arrives.
    OnClick(object, [&object, action = std::move(action)] { action(object); });
}
