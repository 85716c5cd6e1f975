/*
 * Turns changes of the enabled flag and of the object's active state into Awake, OnEnable and
 * OnDisable calls. SetEnabled and the owning object both go through Activate and Deactivate, which
 * can be called repeatedly because awoken_ and enableDispatched_ record what was already
 * delivered. Routines and named calls are handed to the engine's scheduler with this behaviour as
 * their owner.
 */
#include "engine/scene/behaviour.h"

#include "engine/app/engine.h"
#include "engine/log/log.h"
#include "engine/scene/scene_object.h"
#include "engine/time/scheduler.h"

namespace engine {

Behaviour::~Behaviour() = default;

void Behaviour::Update() {
    // An override must not call this default: that would set the bit too, and the world would stop
    // calling the override.
    LeftAlone(FrameHandler::Update);
}

void Behaviour::FixedUpdate() {
    LeftAlone(FrameHandler::FixedUpdate);
}

void Behaviour::OnGUI() {
    LeftAlone(FrameHandler::OnGUI);
}

bool Behaviour::IsActiveAndEnabled() const {
    return enabled_ && Object().ActiveInHierarchy();
}

void Behaviour::SetEnabled(bool enabled) {
    if (enabled == enabled_) {
        return;
    }
    enabled_ = enabled;
    // Before Awake only the flag is stored. The first Activate reads it, so a behaviour disabled
    // early still gets Awake, but no OnEnable.
    if (!awoken_) {
        return;
    }
    if (enabled) {
        Activate();
    } else {
        Deactivate();
    }
}

void Behaviour::Activate() {
    if (!Object().ActiveInHierarchy()) {
        return;
    }
    if (!awoken_) {
        // Set before the call, so that an Awake that calls SetEnabled cannot run Awake again.
        awoken_ = true;
        Awake();
    }
    // Checked afresh, since Awake may have disabled the behaviour, deactivated its object or
    // already caused OnEnable.
    if (enabled_ && !enableDispatched_ && Object().ActiveInHierarchy()) {
        enableDispatched_ = true;
        OnEnable();
    }
}

void Behaviour::Deactivate() {
    if (enableDispatched_) {
        enableDispatched_ = false;
        OnDisable();
    }
}

RoutineHandle Behaviour::StartRoutine(Routine routine) {
    return GetEngine().GetScheduler().Start(this, std::move(routine));
}

void Behaviour::StopRoutine(RoutineHandle handle) {
    GetEngine().GetScheduler().Stop(handle);
}
void Behaviour::StopAllRoutines() {
    GetEngine().GetScheduler().StopAll(this);
}

void Behaviour::ExposeMethod(std::string name, std::function<void()> method) {
    // A second method under the same name replaces the first.
    methods_[std::move(name)] = std::move(method);
}

void Behaviour::Invoke(std::string_view method, float delay) {
    auto it = methods_.find(std::string(method));
    if (it == methods_.end()) {
        GetEngine().GetLog().Error("Invoke: " + Object().Name() + " has no method named \"" +
                                   std::string(method) + "\"");
        return;
    }
    GetEngine().GetScheduler().Schedule(this, it->first, it->second, delay);
}

void Behaviour::CancelInvoke(std::string_view method) {
    GetEngine().GetScheduler().Cancel(this, method);
}
void Behaviour::CancelInvoke() {
    GetEngine().GetScheduler().Cancel(this, {});
}

bool Behaviour::IsInvoking(std::string_view method) const {
    return GetEngine().GetScheduler().IsScheduled(this, method);
}

}  // namespace engine
