// Destruction runs in three passes so that no handler sees a half-deleted object: first every
// handler of the doomed subtrees (OnDisable, OnDestroy), then the behaviour registry forgets
// them, then the objects are deleted children first. Handlers that destroy more objects in turn
// are served by repeating the passes until nothing is pending.

#include "engine/scene/world.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "engine/app/engine.h"
#include "engine/log/log.h"
#include "engine/time/scheduler.h"

namespace engine {

World::World(Engine& engine) : engine_(engine) {}

World::~World() {
    // Clear runs OnDisable and OnDestroy handlers and drops their scheduled work, so the engine
    // and its scheduler must still be alive when the world is destroyed.
    Clear();
}

SceneObject& World::CreateObject(std::string name, Transform* parent) {
    objects_.push_back(std::make_unique<SceneObject>(*this, std::move(name)));
    // Each object lives in its own heap allocation, so this reference survives later growth of
    // objects_, which only moves the owning pointers.
    SceneObject& object = *objects_.back();
    if (parent) {
        object.GetTransform().SetParent(parent);
    }
    return object;
}

SceneObject& World::Instantiate(const ObjectTemplate& objectTemplate, Transform* parent) {
    BeginBuild();
    SceneObject& object = CreateObject(objectTemplate.name, parent);
    if (objectTemplate.build) {
        objectTemplate.build(object);
    }
    EndBuild();
    return object;
}

// Closes one build level; only the outermost one wakes objects. If a scene builder calls
// Instantiate, buildDepth_ goes 1, 2, then back to 1 here and returns, so the inner template's
// behaviours wake with the rest of the scene once the depth reaches 0.
void World::EndBuild() {
    if (--buildDepth_ > 0) {
        return;
    }
    // Wake in creation order; an object may have been queued once per behaviour.
    std::vector<SceneObject*> queued;
    // Awake and OnEnable may instantiate more objects, which fills toWake_ again and runs a nested
    // EndBuild. Working on a private copy keeps this loop's iterators valid and wakes no queued
    // object twice from the same entries.
    queued.swap(toWake_);
    std::unordered_set<SceneObject*> seen;
    for (SceneObject* object : queued) {
        if (seen.insert(object).second) {
            Wake(*object);
        }
    }
}

void World::Wake(SceneObject& object) {
    if (!object.ActiveInHierarchy()) {
        return;
    }
    // By index, with the size read anew each round, because a behaviour's activation may add
    // components to the same object and reallocate the vector.
    for (std::size_t i = 0; i < object.components_.size(); ++i) {
        if (auto* b = dynamic_cast<Behaviour*>(object.components_[i].get())) {
            b->Activate();
        }
    }
}

// Appends to the back of all lists, which keeps each one in the order of behaviours_. A behaviour
// starts out in every handler list; RunHandler drops it from those it turns out not to use.
void World::Register(Behaviour& behaviour) {
    behaviours_.push_back(&behaviour);
    unstarted_.push_back(&behaviour);
    for (auto& users : handlerUsers_) {
        users.push_back(&behaviour);
    }
}

// The lists hold raw pointers, so this must run before the behaviours are deleted; the predicate
// may still read through them. Erasing keeps the order of those that remain.
template <typename Doomed>
void World::Forget(Doomed doomed) {
    std::erase_if(behaviours_, doomed);
    std::erase_if(unstarted_, doomed);
    for (auto& users : handlerUsers_) {
        std::erase_if(users, doomed);
    }
}

void World::Destroy(SceneObject& object) {
    object.destroyRequested_ = true;
    destroyPending_ = true;
}

void World::Destroy(Component& component) {
    // A component may be queued only once: EndOfFrame walks the queue after taking it over, and a
    // second entry would point to a component that the first has already deleted.
    if (std::find(componentsToDestroy_.begin(), componentsToDestroy_.end(), &component) ==
        componentsToDestroy_.end()) {
        componentsToDestroy_.push_back(&component);
    }
    destroyPending_ = true;
}

SceneObject* World::FindWithTag(std::string_view tag) const {
    for (const auto& o : objects_) {
        if (!o->uiElement_ && o->tag_ == tag && o->ActiveInHierarchy()) {
            return o.get();
        }
    }
    return nullptr;
}

std::vector<SceneObject*> World::FindAllWithTag(std::string_view tag) const {
    std::vector<SceneObject*> found;
    for (const auto& o : objects_) {
        if (!o->uiElement_ && o->tag_ == tag && o->ActiveInHierarchy()) {
            found.push_back(o.get());
        }
    }
    return found;
}

SceneObject* World::Find(std::string_view name) const {
    for (const auto& o : objects_) {
        if (!o->uiElement_ && o->name_ == name && o->ActiveInHierarchy()) {
            return o.get();
        }
    }
    return nullptr;
}

// Stores the root as it is at the time of the call, since ApplySceneChange decides only about
// roots and a root takes its whole subtree along. Repeated calls add nothing.
void World::KeepAcrossScenes(SceneObject& object) {
    SceneObject* root = &object;
    while (root->GetTransform().Parent()) {
        root = &root->GetTransform().Parent()->Object();
    }
    if (std::find(persistent_.begin(), persistent_.end(), root) == persistent_.end()) {
        persistent_.push_back(root);
    }
}

void World::RegisterScene(int buildIndex, std::string name, SceneBuilder builder) {
    // Registering an index again replaces the earlier entry, so each build index occurs at most
    // once and the look-ups can stop at the first match.
    std::erase_if(scenes_, [&](const SceneEntry& s) { return s.buildIndex == buildIndex; });
    scenes_.push_back({buildIndex, std::move(name), std::move(builder)});
}

void World::LoadScene(int buildIndex) {
    bool known = std::any_of(scenes_.begin(), scenes_.end(),
                             [&](const SceneEntry& s) { return s.buildIndex == buildIndex; });
    if (!known) {
        engine_.GetLog().Error("LoadScene: no scene with build index " +
                               std::to_string(buildIndex));
        return;
    }
    // Only one change can be pending, and the last valid request wins: LoadScene(1) then
    // LoadScene(2) in one frame builds just scene 2. An unknown index returns above and leaves an
    // earlier request in place.
    pendingScene_ = buildIndex;
}

// The result refers into scenes_, so do not hold it across a RegisterScene. Before the first scene
// is applied activeScene_ is -1, and the shared empty string is returned when no entry matches.
const std::string& World::ActiveSceneName() const {
    static const std::string kNone;
    for (const SceneEntry& s : scenes_) {
        if (s.buildIndex == activeScene_) {
            return s.name;
        }
    }
    return kNone;
}

void World::RunStarts() {
    // By index: a Start may add behaviours, which start in this pass when they can.
    bool anyStarted = false;
    for (std::size_t i = 0; i < unstarted_.size(); ++i) {
        Behaviour* b = unstarted_[i];
        if (!b->started_ && b->awoken_ && b->IsActiveAndEnabled()) {
            // Set before the call, so the behaviour already counts as started while its own Start
            // runs and cannot be started a second time.
            b->started_ = true;
            anyStarted = true;
            b->Start();
        }
    }
    if (anyStarted) {
        // Erased only after the loop, so that no index shifts under it. Behaviours that are
        // inactive, disabled or not yet awoken stay in the list and are tried again at the next
        // start point.
        std::erase_if(unstarted_, [](const Behaviour* b) { return b->started_; });
    }
}

void World::ForEachBehaviour(const std::function<void(Behaviour&)>& fn) {
    // The count is fixed up front: with 10 behaviours and an fn that creates 2 more, indices 0 to
    // 9 are visited. The list can grow meanwhile but not shrink, because destruction waits for
    // EndOfFrame.
    const std::size_t count = behaviours_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Behaviour* b = behaviours_[i];
        if (b->started_ && b->IsActiveAndEnabled()) {
            fn(*b);
        }
    }
}

void World::RunHandler(FrameHandler handler) {
    // Indexed by the value of FrameHandler, as is handlerUsers_: the order here must match the
    // enumerators, and a new handler needs an entry here and a larger array there.
    static constexpr void (Behaviour::*kHandlers[])() = {&Behaviour::FixedUpdate,
                                                         &Behaviour::Update, &Behaviour::OnGUI};
    void (Behaviour::*const call)() = kHandlers[static_cast<int>(handler)];
    std::vector<Behaviour*>& users = handlerUsers_[static_cast<int>(handler)];
    const std::size_t count = users.size();
    bool leftAlone = false;
    for (std::size_t i = 0; i < count; ++i) {
        Behaviour* b = users[i];
        if (b->started_ && b->enabled_ && b->Object().ActiveInHierarchy()) {
            (b->*call)();
            // Asked after the call, as the call is what can show that the class leaves this
            // handler alone. Such behaviours leave this one list after the loop; behaviours_ and
            // the other handler lists keep them.
            leftAlone = leftAlone || b->IsLeftAlone(handler);
        }
    }
    if (leftAlone) {
        std::erase_if(users, [handler](const Behaviour* b) { return b->IsLeftAlone(handler); });
    }
}

void World::EndOfFrame() {
    while (destroyPending_) {
        // Cleared before the work, so that a Destroy from an OnDisable or OnDestroy handler sets
        // it again and brings another round.
        destroyPending_ = false;
        std::vector<Component*> components;
        components.swap(componentsToDestroy_);
        for (Component* c : components) {
            DestroyComponentNow(*c);
        }
        // Only the topmost of each requested subtree: destroying it takes its children along.
        std::vector<SceneObject*> roots;
        // The roots are collected first because DestroyNow replaces objects_. A marked child of a
        // marked parent must be left out: the parent's turn deletes it, and its own entry would
        // then dangle.
        for (const auto& o : objects_) {
            if (o->destroyRequested_ && !HasDoomedAncestor(*o)) {
                roots.push_back(o.get());
            }
        }
        for (SceneObject* root : roots) {
            DestroyNow(*root);
        }
    }
    if (pendingScene_ >= 0) {
        // The request is taken before it is applied, since ApplySceneChange calls EndOfFrame
        // itself and would otherwise find the same request again.
        int index = std::exchange(pendingScene_, -1);
        ApplySceneChange(index);
    }
}

bool World::HasDoomedAncestor(const SceneObject& object) {
    for (Transform* t = object.GetTransform().Parent(); t; t = t->Parent()) {
        if (t->Object().destroyRequested_) {
            return true;
        }
    }
    return false;
}

void World::DestroyComponentNow(Component& component) {
    SceneObject& object = component.Object();
    auto it = std::find_if(object.components_.begin(), object.components_.end(),
                           [&](const auto& c) { return c.get() == &component; });
    if (it == object.components_.end()) {
        return;  // already gone with its object
    }
    if (auto* b = dynamic_cast<Behaviour*>(&component)) {
        b->Deactivate();
        // OnDestroy is paired with Awake: a behaviour that never woke, for instance on an object
        // that was never active, gets no OnDestroy.
        if (b->awoken_) {
            b->OnDestroy();
        }
        // After the handlers, so that calls and routines they started in this behaviour's name are
        // dropped too, before the pointer goes stale.
        engine_.GetScheduler().ForgetOwner(b);
        Forget([b](const Behaviour* x) { return x == b; });
    }
    // Handlers may have added components: look the iterator up again. The component is
    // deleted after it has left the list, so look-ups made meanwhile never find it.
    auto doomed = std::find_if(object.components_.begin(), object.components_.end(),
                               [&](const auto& c) { return c.get() == &component; });
    if (doomed == object.components_.end()) {
        return;
    }
    std::unique_ptr<Component> owned = std::move(*doomed);
    object.components_.erase(doomed);
    // A handler of this pass may have asked for it again: that request goes with it.
    std::erase(componentsToDestroy_, &component);
    object.ComponentsChanged();
    if (object.IsUiElement()) {
        UiChanged();
    }
    owned.reset();
}

void World::DestroyNow(SceneObject& root) {
    // Post-order: children before their parents.
    std::vector<SceneObject*> doomed;
    // Each object is pushed twice: unexpanded, then expanded beneath its children. A root R with
    // children A and B gives the order B, A, R, and deep trees need no recursion.
    std::vector<std::pair<SceneObject*, bool>> stack{{&root, false}};
    while (!stack.empty()) {
        auto [o, expanded] = stack.back();
        stack.pop_back();
        if (expanded) {
            doomed.push_back(o);
            continue;
        }
        stack.push_back({o, true});
        for (Transform* c : o->GetTransform().Children()) {
            stack.push_back({&c->Object(), false});
        }
    }
    for (SceneObject* o : doomed) {
        o->destroyRequested_ = true;
        if (o->IsUiElement()) {
            UiChanged();
        }
        for (std::size_t i = 0; i < o->components_.size(); ++i) {
            if (auto* b = dynamic_cast<Behaviour*>(o->components_[i].get())) {
                b->Deactivate();
                if (b->awoken_) {
                    b->OnDestroy();
                }
                engine_.GetScheduler().ForgetOwner(b);
            }
        }
    }
    std::unordered_set<const SceneObject*> doomedSet(doomed.begin(), doomed.end());
    Forget([&](const Behaviour* b) { return doomedSet.contains(&b->Object()); });
    // These lists hold plain pointers to objects and components about to be deleted. They are
    // purged after the handlers have run, since a handler may have added entries.
    std::erase_if(persistent_, [&](SceneObject* o) { return doomedSet.contains(o); });
    std::erase_if(toWake_, [&](SceneObject* o) { return doomedSet.contains(o); });
    std::erase_if(componentsToDestroy_,
                  [&](Component* c) { return doomedSet.contains(&c->Object()); });
    // Only a link from a surviving parent has to be cut. Links within the doomed subtree vanish
    // with it.
    for (SceneObject* o : doomed) {
        if (Transform* parent = o->GetTransform().Parent();
            parent && !doomedSet.contains(&parent->Object())) {
            std::erase(parent->children_, &o->GetTransform());
        }
    }
    // Take the doomed out (the survivors keep their creation order), then delete them children
    // first.
    std::unordered_map<const SceneObject*, std::unique_ptr<SceneObject>> owned;
    std::vector<std::unique_ptr<SceneObject>> survivors;
    survivors.reserve(objects_.size());
    for (auto& o : objects_) {
        if (doomedSet.contains(o.get())) {
            const SceneObject* key = o.get();
            owned.emplace(key, std::move(o));
        } else {
            survivors.push_back(std::move(o));
        }
    }
    objects_ = std::move(survivors);
    for (SceneObject* o : doomed) {
        owned.erase(o);
    }
}

void World::ApplySceneChange(int buildIndex) {
    for (const auto& o : objects_) {
        bool keep = false;
        for (SceneObject* p : persistent_) {
            keep = keep || o.get() == p || o->GetTransform().IsDescendantOf(p->GetTransform());
        }
        // Marking the roots is enough, as DestroyNow takes their subtrees along.
        if (!keep && !o->GetTransform().Parent()) {
            o->destroyRequested_ = true;
            destroyPending_ = true;
        }
    }
    // Runs before activeScene_ changes, so OnDestroy handlers of the old scene still see the old
    // index, while the builder below sees the new one.
    EndOfFrame();
    activeScene_ = buildIndex;
    for (const SceneEntry& s : scenes_) {
        if (s.buildIndex == buildIndex) {
            BeginBuild();
            s.builder(*this);
            EndBuild();
            break;
        }
    }
}

// Marks every root, including those kept across scenes, and drops a queued scene change so that
// EndOfFrame does not build a scene into the closing world.
void World::Clear() {
    for (const auto& o : objects_) {
        if (!o->GetTransform().Parent()) {
            o->destroyRequested_ = true;
            destroyPending_ = true;
        }
    }
    pendingScene_ = -1;
    persistent_.clear();
    EndOfFrame();
}

}  // namespace engine
