#pragma once
// The host's context object: owns the log, time, scheduler, input, random generator, preference
// store, application, world and the systems plugged into the frame, and runs the frame loop.
// Game code reaches it through Component::GetEngine(). Main thread only (the log excepted).
//
// One frame, in this order:
//   1. input: the frame's events are applied; pause / resume are delivered (OnApplicationPause);
//      taps are placed on their UI elements; systems' BeginFrame (the UI takes its events here)
//   2. fixed steps (0.02 s of scaled time each, none at time scale 0), each: pending Starts,
//      behaviours' FixedUpdate, systems' FixedStep (physics, contact and trigger handlers),
//      routines waiting for the fixed step
//   3. pending Starts, then the behaviours' Update
//   4. the routine point: due scheduled calls, then routines whose wait is over
//   5. systems' LateFrame (tweens)
//   6. GUI pass: behaviours' OnGUI, then systems' Gui
//   7. systems' Render
//   8. end of frame: destruction, then a queued scene change; systems' EndFrame; then, while
//      the preference store holds writes its file did not take, one retry a second of real time
// Within a step, behaviours run in the order they were created.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/app/application.h"
#include "engine/app/engine_system.h"
#include "engine/app/random.h"
#include "engine/input/frame_input.h"
#include "engine/input/input.h"
#include "engine/log/log.h"
#include "engine/time/scheduler.h"
#include "engine/time/time.h"

namespace engine {

class PreferenceStore;
class World;

struct EngineOptions {
    bool headless = true;
    std::uint64_t seed = 0;
    /// Preferences and logs; created when missing.
    std::filesystem::path dataDir;
    /// The game's read-only data (road chunks, texts); see app/content_location.h.
    std::filesystem::path contentDir;
    /// Copy log lines to stderr.
    bool echoLog = true;
};

class Engine {
public:
    /// Opens the preference store in the data folder; throws when the folder is unusable.
    explicit Engine(EngineOptions options);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    Log& GetLog() { return log_; }
    Time& GetTime() { return time_; }
    const Time& GetTime() const { return time_; }
    Scheduler& GetScheduler() { return scheduler_; }
    Input& GetInput() { return input_; }
    Random& GetRandom() { return random_; }
    PreferenceStore& GetPrefs() { return *prefs_; }
    Application& GetApplication() { return application_; }
    World& GetWorld() { return *world_; }
    const World& GetWorld() const { return *world_; }
    bool Headless() const { return options_.headless; }

    /// Adds a system to the frame; the Engine owns it and removes it after the world at exit, so
    /// the returned reference outlives every scene object. Also allowed from inside a hook (a
    /// system made on first use): it joins the frame at once.
    template <typename T>
    T& AddSystem(std::unique_ptr<T> system) {
        T& added = *system;
        systems_.push_back(std::move(system));
        return added;
    }
    /// The first system that is a T, or nullptr; valid until the Engine is destroyed.
    template <typename T>
    T* GetSystem() const {
        for (const auto& s : systems_) {
            if (auto* typed = dynamic_cast<T*>(s.get())) {
                return typed;
            }
        }
        return nullptr;
    }

    /// Finds where `tap NAME` presses: the centre of the named UI element, in reference units.
    /// Called during the input step; what it captures must outlive the Engine or be replaced.
    using TapLocator = std::function<std::optional<Vec2>(std::string_view name)>;
    void SetTapLocator(TapLocator locator) { tapLocator_ = std::move(locator); }
    /// The centre of the named UI element if it is shown (where `tap NAME` presses).
    std::optional<Vec2> LocateTap(std::string_view name) const {
        return tapLocator_ ? tapLocator_(name) : std::nullopt;
    }

    /// Runs one frame (see the order above). Never from inside a frame (a handler or a hook).
    void RunFrame(const FrameInput& input);
    /// Sends OnApplicationQuit to the behaviours, destroys the world and closes the store (its
    /// unsaved writes get a last chance); RunFrame is not called after this.
    void Shutdown();

    /// The state a headless run prints at its end: frame count, times, time scale, live
    /// objects, and whatever the reporters add.
    nlohmann::json Report() const;
    /// Reporters are kept for the Engine's life and called by every Report, in the order they
    /// were added: what they capture must outlive the Engine or tolerate its own destruction.
    void AddReporter(std::function<void(nlohmann::json&)> reporter);

private:
    void ApplyInput(const FrameInput& input);
    void SetPaused(bool paused);
    void CallSystems(void (EngineSystem::*hook)());

    EngineOptions options_;
    Log log_;
    Time time_;
    TimeDriver timeDriver_{time_};
    Scheduler scheduler_{time_, log_};
    Input input_;
    Random random_;
    Application application_;
    std::unique_ptr<PreferenceStore> prefs_;
    std::vector<std::unique_ptr<EngineSystem>> systems_;
    std::unique_ptr<World> world_;
    TapLocator tapLocator_;
    std::vector<std::function<void(nlohmann::json&)>> reporters_;
    /// Real time of the next retry of the store's unsaved writes.
    double prefsRetryAt_ = 0.0;
    bool shutDown_ = false;
};

}  // namespace engine
