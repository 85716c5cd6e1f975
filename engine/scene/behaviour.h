#pragma once
// A component with game logic: the host calls its handlers at fixed moments of the frame (the
// order is documented in engine/app/engine.h). A behaviour can start timed routines and schedule
// its own named methods; both end when the behaviour is destroyed.
//
// Handlers run on the main thread. They may create and destroy objects: creation takes effect at
// once (the new object's Awake and OnEnable run immediately, its Start before its first frame),
// destruction at the end of the frame.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/scene/component.h"
#include "engine/scene/contact.h"
#include "engine/time/routine.h"

namespace engine {

/// The handlers the world runs on every behaviour in each frame or fixed step.
enum class FrameHandler : std::uint8_t { FixedUpdate, Update, OnGUI };

class Behaviour : public Component {
public:
    ~Behaviour() override;

    bool Enabled() const { return enabled_; }
    /// Calls OnEnable / OnDisable when the effective state changes.
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;

    // ---- handlers (all optional) ----
    /// Once, when the behaviour first becomes part of an active object.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    /// Once, before the first Update or FixedUpdate it receives.
    virtual void Start() {}
    // The defaults of the three below tell the world that the class leaves the handler alone;
    // it then stops calling it on this behaviour.
    virtual void Update();
    virtual void FixedUpdate();
    virtual void OnGUI();
    virtual void OnCollisionEnter(const Contact&) {}
    virtual void OnCollisionStay(const Contact&) {}
    virtual void OnCollisionExit(const Contact&) {}
    virtual void OnTriggerEnter(const Contact&) {}
    virtual void OnTriggerStay(const Contact&) {}
    virtual void OnTriggerExit(const Contact&) {}
    /// paused is true when the application goes to the background, false when it comes back.
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}
    virtual void OnDestroy() {}

    // ---- timed routines ----
    /// Starts a routine owned by this behaviour. It first runs at the frame's routine point
    /// (after the per-frame handlers); a routine started during that point first runs in the
    /// next frame. It is never resumed once the behaviour is destroyed, so it may use the
    /// behaviour freely; anything else it refers to must outlive it or be checked after each
    /// co_await.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

    // ---- scheduled calls by name ----
    /// Calls the method exposed under `method` after `delay` seconds of scaled time, at the
    /// routine point; cancelled when the behaviour is destroyed. An unknown name writes an error
    /// line and schedules nothing.
    void Invoke(std::string_view method, float delay);
    void CancelInvoke(std::string_view method);
    void CancelInvoke();
    bool IsInvoking(std::string_view method) const;

protected:
    Behaviour() = default;
    /// Makes a method callable by name through Invoke.
    void ExposeMethod(std::string name, std::function<void()> method);

private:
    friend class World;
    friend class SceneObject;
    /// Awake if needed, then OnEnable if enabled and active.
    void Activate();
    void Deactivate();

    std::unordered_map<std::string, std::function<void()>> methods_;
    /// Marks a handler the world need not call again (its default ran).
    void LeftAlone(FrameHandler handler) { leftAlone_ |= HandlerBit(handler); }
    bool IsLeftAlone(FrameHandler handler) const { return leftAlone_ & HandlerBit(handler); }
    static constexpr std::uint8_t HandlerBit(FrameHandler handler) {
        return static_cast<std::uint8_t>(1u << static_cast<unsigned>(handler));
    }

    std::uint8_t leftAlone_ = 0;  // FrameHandler bits
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enableDispatched_ = false;  // OnEnable was delivered and OnDisable not yet
};

}  // namespace engine
