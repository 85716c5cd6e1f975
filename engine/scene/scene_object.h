#pragma once
// A scene object: a name, a tag, an own active flag, a transform node and components. Objects are
// created and owned by the World; Destroy takes effect at the end of the frame, so references
// stay valid for the rest of the frame in which destruction was asked for.

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/transform.h"

namespace engine {

class Behaviour;
class World;

class SceneObject {
public:
    SceneObject(World& world, std::string name);
    ~SceneObject();
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    World& GetWorld() const { return world_; }
    Transform& GetTransform() { return transform_; }
    const Transform& GetTransform() const { return transform_; }

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& Tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }

    bool ActiveSelf() const { return activeSelf_; }
    /// Active itself and every ancestor active; kept up to date by SetActive and parenting.
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    /// Activating wakes behaviours that never ran Awake and calls OnEnable; deactivating calls
    /// OnDisable, for this object and every descendant whose effective state changes.
    void SetActive(bool active);

    /// UI elements are left out of the world's look-ups by name and tag. The UI toolkit marks
    /// the objects it lays out.
    bool IsUiElement() const { return uiElement_; }
    void SetUiElement(bool ui) { uiElement_ = ui; }

    /// World::Destroy was asked for this object (not for an ancestor): it goes at the end of
    /// the frame.
    bool DestroyRequested() const { return destroyRequested_; }
    /// The place of this object in the world's creation order (0 for the first object made).
    std::uint64_t CreationIndex() const { return creationIndex_; }

    /// Makes a T owned by this object; the reference stays valid until the component or the
    /// object is destroyed (at the end of a frame). A behaviour added outside a template's
    /// recipe runs Awake and OnEnable before this returns when the object is active. Allowed from
    /// any handler, also from the added component's own OnAttached.
    template <typename T, typename... Args>
    T& AddComponent(Args&&... args);
    /// The first component that is a T, or nullptr; the pointer lives as the component does.
    /// Answers are remembered per type until a component is added or removed, so a repeated
    /// look-up costs a short scan of pointers.
    template <typename T>
    T* GetComponent() const;
    /// The component of type T, added first when the object has none.
    template <typename T>
    T& Get();
    /// The first T on this object or a descendant, depth first; inactive objects are skipped
    /// unless includeInactive.
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    /// Every T on this object and its descendants, depth first, skipping inactive objects unless
    /// includeInactive.
    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

    /// In the order they were added. Handlers that add or remove components change the vector:
    /// do not iterate it across such a call.
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

private:
    friend class World;
    friend class Transform;
    Component& Attach(std::unique_ptr<Component> component);
    using ActivationSnapshot = std::vector<std::pair<SceneObject*, bool>>;
    ActivationSnapshot SnapshotActivation();
    static void ApplyActivation(const ActivationSnapshot& before);
    /// Works out ActiveInHierarchy again for this object and its descendants, after its own
    /// flag or its parent changed.
    void RefreshActiveInHierarchy();
    template <typename T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly) const;
    /// Forgets the remembered look-ups; called whenever the component list changes.
    void ComponentsChanged() { lookups_.clear(); }

    /// One remembered GetComponent answer: the type's key and the component (or nullptr).
    struct Lookup {
        const void* type;
        void* component;
    };
    template <typename T>
    static constexpr char kTypeKey = 0;

    // What walks over many objects reads (the transform, the flags, the look-ups) comes first,
    // so that it shares few cache lines.
    World& world_;
    std::uint64_t creationIndex_;
    Transform transform_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;  // a new object has no parent
    bool uiElement_ = false;
    bool destroyRequested_ = false;
    mutable std::vector<Lookup> lookups_;
    std::vector<std::unique_ptr<Component>> components_;
    std::string name_;
    std::string tag_ = "Untagged";
};

template <typename T, typename... Args>
T& SceneObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    return static_cast<T&>(Attach(std::make_unique<T>(std::forward<Args>(args)...)));
}

template <typename T>
T* SceneObject::GetComponent() const {
    const void* type = &kTypeKey<T>;
    for (const Lookup& lookup : lookups_) {
        if (lookup.type == type) {
            return static_cast<T*>(lookup.component);
        }
    }
    T* found = nullptr;
    for (const auto& c : components_) {
        if ((found = dynamic_cast<T*>(c.get()))) {
            break;
        }
    }
    lookups_.push_back({type, const_cast<void*>(static_cast<const void*>(found))});
    return found;
}

template <typename T>
T& SceneObject::Get() {
    if (T* existing = GetComponent<T>()) {
        return *existing;
    }
    return AddComponent<T>();
}

template <typename T>
void SceneObject::CollectInChildren(std::vector<T*>& out, bool includeInactive,
                                    bool firstOnly) const {
    if (!includeInactive && !ActiveInHierarchy()) {
        return;
    }
    for (const auto& c : components_) {
        if (auto* typed = dynamic_cast<T*>(c.get())) {
            out.push_back(typed);
            if (firstOnly) {
                return;
            }
        }
    }
    for (Transform* child : transform_.Children()) {
        child->Object().CollectInChildren(out, includeInactive, firstOnly);
        if (firstOnly && !out.empty()) {
            return;
        }
    }
}

template <typename T>
T* SceneObject::GetComponentInChildren(bool includeInactive) const {
    std::vector<T*> found;
    CollectInChildren(found, includeInactive, true);
    return found.empty() ? nullptr : found.front();
}

template <typename T>
std::vector<T*> SceneObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> found;
    CollectInChildren(found, includeInactive, false);
    return found;
}

}  // namespace engine
