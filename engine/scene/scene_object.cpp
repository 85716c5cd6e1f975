/*
 * Keeps a scene object's components and its effective active state, and delivers the activation
 * handlers that follow from a change. The order matters: snapshot the subtree's old states, change
 * the flag or the parent, refresh the cached states, then compare and call handlers.
 * Transform::SetParent follows the same steps, so handlers start from a subtree whose states
 * already agree.
 */
#include "engine/scene/scene_object.h"

#include "engine/app/engine.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/world.h"

namespace engine {

SceneObject::SceneObject(World& world, std::string name)
    : world_(world),
      creationIndex_(world.objectsCreated_++),
      transform_(*this),
      name_(std::move(name)) {}

SceneObject::~SceneObject() {
    // Components go in reverse order of creation, so later ones may rely on earlier ones.
    while (!components_.empty()) {
        // Taken off the list and out of the look-ups before it is destroyed, so that a
        // GetComponent call from its destructor cannot find it.
        std::unique_ptr<Component> last = std::move(components_.back());
        components_.pop_back();
        ComponentsChanged();
        last.reset();
    }
}

void SceneObject::RefreshActiveInHierarchy() {
    // Depth first from this object: every parent is refreshed before its children.
    std::vector<SceneObject*> stack{this};
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        const Transform* parent = o->transform_.Parent();
        // The parent's cached flag stands for all ancestors. When this object is switched off, a
        // child with activeSelf_ true gets true && false, and its own children then read that
        // false.
        o->activeInHierarchy_ = o->activeSelf_ && (!parent || parent->Object().activeInHierarchy_);
        for (Transform* c : o->transform_.Children()) {
            stack.push_back(&c->Object());
        }
    }
}

SceneObject::ActivationSnapshot SceneObject::SnapshotActivation() {
    ActivationSnapshot snapshot;
    std::vector<SceneObject*> stack{this};
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        snapshot.emplace_back(o, o->ActiveInHierarchy());
        for (Transform* c : o->transform_.Children()) {
            stack.push_back(&c->Object());
        }
    }
    return snapshot;
}

void SceneObject::ApplyActivation(const ActivationSnapshot& before) {
    for (auto [object, wasActive] : before) {
        // Read at this moment, not taken from the refresh: an earlier handler may have switched
        // the object back, and the nested call has then dealt with it.
        bool isActive = object->ActiveInHierarchy();
        if (isActive == wasActive || object->world_.Building()) {
            continue;
        }
        // By index, because a handler may add components and so reallocate the vector.
        for (std::size_t i = 0; i < object->components_.size(); ++i) {
            auto* b = dynamic_cast<Behaviour*>(object->components_[i].get());
            if (!b) {
                continue;
            }
            if (isActive) {
                b->Activate();
            } else {
                b->Deactivate();
                // Routines end when the object becomes inactive, but go on when only the behaviour
                // is disabled, as SetEnabled calls Deactivate alone.
                b->StopAllRoutines();
            }
        }
    }
}

void SceneObject::SetActive(bool active) {
    if (active == activeSelf_) {
        return;
    }
    auto before = SnapshotActivation();
    activeSelf_ = active;
    RefreshActiveInHierarchy();
    if (uiElement_) {
        world_.UiChanged();
    }
    ApplyActivation(before);
}

Component& SceneObject::Attach(std::unique_ptr<Component> component) {
    component->object_ = this;
    // Taken before the move empties the pointer; it stays good when the vector grows, since the
    // component itself does not move.
    Component& added = *component;
    components_.push_back(std::move(component));
    ComponentsChanged();
    // Components added in here complete their own Attach first, so a behaviour added this way to
    // an active object wakes before this one, unless the world is building.
    added.OnAttached();
    if (uiElement_) {
        world_.UiChanged();
    }
    if (auto* b = dynamic_cast<Behaviour*>(&added)) {
        world_.Register(*b);
        if (world_.Building()) {
            // Added once per behaviour, so an object can be listed several times.
            world_.toWake_.push_back(this);
        } else if (ActiveInHierarchy()) {
            b->Activate();
        }
    }
    return added;
}

Transform& Component::GetTransform() const {
    return object_->GetTransform();
}
World& Component::GetWorld() const {
    return object_->GetWorld();
}
Engine& Component::GetEngine() const {
    return object_->GetWorld().GetEngine();
}

const std::string& Contact::OtherTag() const {
    static const std::string kNone;
    return otherObject ? otherObject->Tag() : kNone;
}

}  // namespace engine
