#pragma once
// Small stateless helpers that behaviours call on scene objects and UI elements: component
// look-up that adds what is missing, anchored-position access that reports a missing UI
// rectangle instead of failing, local-transform setters, show / hide, and click wiring. Most
// come in a scene-object form and a node (transform) form; the node form acts on the node's
// object. Main thread only.
//
// Forcing animation states (an animator helper in other engines) has no counterpart here: the
// host has no animation controllers. The game's animations are tweens (engine/tween/) and
// routines, which their owners stop and restart themselves.

#include <functional>

#include "engine/scene/math.h"
#include "engine/scene/scene_object.h"

namespace engine {
class PanelGroup;
class Transform;
}  // namespace engine

/// A point with a depth: the 3D form of an anchored position, or a local pose value whose z the
/// 2D host ignores.
struct Vec3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr bool operator==(const Vec3&) const = default;
};

class SceneObjectExtension {
public:
    SceneObjectExtension() = delete;

    /// The object's T; when it has none, a new T is added and returned.
    template <typename T>
    static T& Get(engine::SceneObject& object) {
        return object.Get<T>();
    }
    /// Get<T> of the child at `childIdx` (0-based) of the object's node; the index must be valid.
    template <typename T>
    static T& Get(engine::SceneObject& object, int childIdx) {
        return Get<T>(object.GetTransform().Child(childIdx)->Object());
    }
    template <typename T>
    static T& Get(engine::Transform& node) {
        return Get<T>(node.Object());
    }
    /// The first T on the object or its active descendants, or nullptr; never adds.
    template <typename T>
    static T* GetChild(const engine::SceneObject& object) {
        return object.GetComponentInChildren<T>();
    }

    /// The node's anchored position; (0, 0) and an error line when it has no UI rectangle.
    static engine::Vec2 GetAnchoredPosition(const engine::Transform& node);
    static engine::Vec2 GetAnchorPosition(const engine::SceneObject& object);
    static engine::Vec2 GetAnchorPosition(const engine::Transform& node);
    /// (x, y, 0) from GetAnchoredPosition.
    static Vec3 GetAnchorPosition3D(const engine::Transform& node);
    /// Set the anchored position (the 3D form also its depth); a node without a UI rectangle
    /// changes nothing and gets an error line.
    static void SetAnchoredPosition(engine::Transform& node, engine::Vec2 position);
    static void SetAnchoredPosition(engine::Transform& node, Vec3 position);
    static void SetAnchorPosition(engine::SceneObject& object, engine::Vec2 position);
    static void SetAnchorPosition(engine::Transform& node, engine::Vec2 position);
    static void SetAnchorPosition3D(engine::Transform& node, Vec3 position);

    /// Local position (0, 0), rotation 0, scale (1, 1).
    static void Reset(engine::SceneObject& object);
    static void Reset(engine::Transform& node);
    /// In this order: local position when changePos, local rotation (degrees) when changeRot,
    /// local scale when changeLocal.
    static void SetSceneObjectTransform(engine::SceneObject& object, Vec3 position, float degrees,
                                        Vec3 scale, bool changePos, bool changeRot,
                                        bool changeLocal);
    static void SetSceneObjectPosition(engine::SceneObject& object, Vec3 position);
    /// Sets the world rotation, not the local one.
    static void SetSceneObjectRotation(engine::SceneObject& object, float degrees);
    static void SetSceneObjectScale(engine::SceneObject& object, Vec3 scale);

    /// Turns the object's own active flag on (off) when it is off (on); otherwise nothing.
    static void Show(engine::SceneObject& object);
    static void Show(engine::Transform& node);
    static void Hide(engine::SceneObject& object);
    static void Hide(engine::Transform& node);
    /// Whether a panel group shows (its alpha is above 0); false for none.
    static bool Shown(const engine::PanelGroup* group);

    /// Adds a click listener to the object's button; listeners added here are never removed,
    /// and a second call adds a second one. An object without a button gets an error line and
    /// no listener.
    static void OnClick(engine::SceneObject& object, std::function<void()> action);
    /// As above; the action is given the object.
    static void OnClick(engine::SceneObject& object,
                        std::function<void(engine::SceneObject&)> action);
};
