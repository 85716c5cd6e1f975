#pragma once
// The world: owns every scene object, runs the behaviours' handlers in creation order, applies
// destruction and scene changes at the end of the frame, and answers look-ups by name and tag
// (over world objects only: UI elements are never found).
//
// Structural changes made during a frame:
//  - objects and components created in a handler exist at once; their Awake and OnEnable run
//    immediately (for a template or a scene, after the whole recipe has run), their Start at the
//    next start point, and they receive per-frame handlers from the next pass on;
//  - Destroy marks the object; it is removed at the end of the frame (OnDisable, OnDestroy,
//    children first), and is still found and updated until then;
//  - LoadScene is applied at the end of the frame, after destruction.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/behaviour.h"
#include "engine/scene/scene_object.h"

namespace engine {

class Engine;

/// A recipe that fills a fresh object (components, children); World::Instantiate runs it.
struct ObjectTemplate {
    std::string name;
    std::function<void(SceneObject&)> build;
};

/// Builds a scene's objects into the world.
using SceneBuilder = std::function<void(World&)>;

class World {
public:
    explicit World(Engine& engine);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    Engine& GetEngine() const { return engine_; }

    /// A new, empty, active object under parent (nullptr: the root). The world owns it: never
    /// delete it, end it with Destroy. The reference stays valid until the end of the frame in
    /// which the object, an ancestor of it, or the scene it belongs to is destroyed. May be
    /// called from any handler, also while the world iterates its behaviours.
    SceneObject& CreateObject(std::string name, Transform* parent = nullptr);
    /// A new copy of the template under parent (nullptr: the root), owned by the world as with
    /// CreateObject. Awake and OnEnable of its behaviours run after the whole recipe, before
    /// this returns.
    SceneObject& Instantiate(const ObjectTemplate& objectTemplate, Transform* parent = nullptr);
    /// Marks the object and its subtree for destruction at the end of the frame; until then it
    /// stays valid, found and updated. Allowed from any handler, more than once.
    void Destroy(SceneObject& object);
    /// Removes the component at the end of the frame; the object stays. Allowed from any
    /// handler, more than once.
    void Destroy(Component& component);

    /// Active world objects only, in creation order. The pointers follow the lifetime rule of
    /// CreateObject: do not keep them past a frame in which the object may be destroyed.
    SceneObject* FindWithTag(std::string_view tag) const;
    std::vector<SceneObject*> FindAllWithTag(std::string_view tag) const;
    SceneObject* Find(std::string_view name) const;

    /// Keeps the root of object's tree (and the whole tree) alive across scene changes.
    void KeepAcrossScenes(SceneObject& object);
    /// The builder runs when the change is applied (see LoadScene); what it destroys goes at
    /// the end of the next frame.
    void RegisterScene(int buildIndex, std::string name, SceneBuilder builder);
    /// Queues a scene change, applied at the end of the frame after destruction: every root
    /// object not kept across scenes is destroyed, then the scene is built. Safe from any
    /// handler; unknown indices write an error line and change nothing.
    void LoadScene(int buildIndex);
    int ActiveSceneIndex() const { return activeScene_; }
    const std::string& ActiveSceneName() const;

    int LiveObjectCount() const { return static_cast<int>(objects_.size()); }
    /// Counts the changes that can move, show or hide UI elements: moves and scales of UI
    /// elements, the UI toolkit's setters (which report themselves), and the structural changes
    /// below. The UI toolkit lays out again only when it has moved on.
    std::uint64_t UiRevision() const { return uiRevision_; }
    /// Counts the changes that can change which UI elements are laid out or in which order:
    /// parenting of UI elements, their activation, UI components added or removed, UI elements
    /// destroyed, canvases sorted. Between two of them only rectangles and panel groups change,
    /// and the UI toolkit lays out again just the elements that report such a change.
    std::uint64_t UiStructureRevision() const { return uiStructureRevision_; }
    /// A structural change (see UiStructureRevision).
    void UiChanged() {
        ++uiRevision_;
        ++uiStructureRevision_;
    }
    /// A change of a UI element's rectangle or panel group; the element itself records which.
    void UiMoved() { ++uiRevision_; }
    /// Every object, in creation order. The vector grows when an object is created and shrinks
    /// at the end of the frame: do not hold an iterator over it across a call that may create.
    const std::vector<std::unique_ptr<SceneObject>>& Objects() const { return objects_; }

    // ---- frame steps, called by the Engine's frame loop ----
    void RunStarts();
    /// Calls fn for every started behaviour that is active and enabled, in creation order;
    /// behaviours created during the pass wait for the next one. fn may create and destroy.
    void ForEachBehaviour(const std::function<void(Behaviour&)>& fn);
    /// Runs one frame handler the same way, on the behaviours whose class has it.
    void RunHandler(FrameHandler handler);
    /// Applies the destruction asked for during the frame, then a queued scene change. The
    /// frame loop's last step; never from a handler.
    void EndOfFrame();
    /// Destroys every object now (the world is closing). Never from a handler.
    void Clear();

private:
    friend class SceneObject;
    struct SceneEntry {
        int buildIndex;
        std::string name;
        SceneBuilder builder;
    };
    void Register(Behaviour& behaviour);
    void Wake(SceneObject& object);
    void BeginBuild() { ++buildDepth_; }
    void EndBuild();
    bool Building() const { return buildDepth_ > 0; }
    void DestroyNow(SceneObject& object);
    /// Takes the behaviours for which `doomed` holds out of every list.
    template <typename Doomed>
    void Forget(Doomed doomed);
    static bool HasDoomedAncestor(const SceneObject& object);
    void DestroyComponentNow(Component& component);
    void ApplySceneChange(int buildIndex);

    Engine& engine_;
    std::vector<std::unique_ptr<SceneObject>> objects_;
    std::vector<Behaviour*> behaviours_;
    // Subsets of behaviours_, in the same order: those not started yet, and per frame handler
    // those that have not shown to leave it alone.
    std::vector<Behaviour*> unstarted_;
    std::array<std::vector<Behaviour*>, 3> handlerUsers_;
    std::vector<SceneObject*> toWake_;
    std::vector<Component*> componentsToDestroy_;
    std::vector<SceneEntry> scenes_;
    std::vector<SceneObject*> persistent_;
    std::uint64_t uiRevision_ = 0;
    std::uint64_t uiStructureRevision_ = 0;
    std::uint64_t objectsCreated_ = 0;
    int buildDepth_ = 0;
    int activeScene_ = -1;
    int pendingScene_ = -1;
    bool destroyPending_ = false;
};

}  // namespace engine
