/*
 * Builds the host's parts, drives them through each frame and takes them down in a fixed order.
 * RunFrame advances time, applies input, then alternates between the world's behaviours and the
 * plugged-in systems, with the scheduler run in between. Shutdown may be called early or left to
 * the destructor; it runs once either way. Systems live in one vector whose order is both their
 * calling order and, reversed, their order of destruction.
 */
#include "engine/app/engine.h"

#include <nlohmann/json.hpp>

#include "engine/prefs/preference_store.h"
#include "engine/scene/world.h"

namespace engine {

// Members initialise in the order the class declares them. options_ comes first, so random_ and
// application_ must read the member and not the parameter, which has been moved from.
Engine::Engine(EngineOptions options)
    : options_(std::move(options)),
      random_(options_.seed),
      application_(options_.dataDir, options_.contentDir) {
    log_.SetEchoToStderr(options_.echoLog);
    application_.systemUrlHandler_ = !options_.headless;
    prefs_ = PreferenceStore::Open(options_.dataDir, log_);
    // The world is made last, as it is handed this Engine and by then the log and the store are in
    // place.
    world_ = std::make_unique<World>(*this);
}

Engine::~Engine() {
    Shutdown();
    // Systems may hold handles into the log and the scheduler; they go before those.
    while (!systems_.empty()) {
        // Newest first, so a system may still rely on those added before it while it is destroyed.
        // The cleared world object also still exists here.
        systems_.pop_back();
    }
}

void Engine::Shutdown() {
    if (shutDown_) {
        return;
    }
    // Set before the handlers run, so a Shutdown called from OnApplicationQuit returns at once.
    shutDown_ = true;
    // Quit handlers run while the objects are alive and the store is open, so what they save still
    // reaches Close.
    world_->ForEachBehaviour([](Behaviour& b) { b.OnApplicationQuit(); });
    world_->Clear();
    prefs_->Close();
}

void Engine::SetPaused(bool paused) {
    if (application_.paused_ == paused) {
        return;
    }
    // Changed before the handlers run, so they already see the new state from Paused().
    application_.paused_ = paused;
    world_->ForEachBehaviour([paused](Behaviour& b) { b.OnApplicationPause(paused); });
}

void Engine::ApplyInput(const FrameInput& frame) {
    std::vector<InputEvent> events = frame.events;
    for (const std::string& name : frame.taps) {
        // Placed before the systems' BeginFrame, so a tap aims at the UI as the previous frame
        // left it. An unknown name is logged and skipped; the other taps still go in.
        std::optional<Vec2> at = LocateTap(name);
        if (!at) {
            log_.Error("tap: no UI element named \"" + name + "\" is shown");
            continue;
        }
        events.push_back({InputEvent::Type::PointerDown, *at, 0, Key::Escape});
    }
    input_.BeginFrame(events);
    log_.DeliverQueued();
    // With both flags set in one frame, the behaviours get pause and then resume, and the run ends
    // up unpaused.
    if (frame.pause) {
        SetPaused(true);
    }
    if (frame.resume) {
        SetPaused(false);
    }
    if (frame.quit) {
        application_.Quit();
    }
}

void Engine::CallSystems(void (EngineSystem::*hook)()) {
    // By index: a hook may add a system (one made on first use), which then takes part at once.
    for (std::size_t i = 0; i < systems_.size(); ++i) {
        (systems_[i].get()->*hook)();
    }
}

void Engine::RunFrame(const FrameInput& input) {
    const int fixedSteps = timeDriver_.BeginFrame(input.realDelta);
    ApplyInput(input);
    CallSystems(&EngineSystem::BeginFrame);

    for (int i = 0; i < fixedSteps; ++i) {
        timeDriver_.BeginFixedStep();
        // Repeated in each step, and again before Update, so that behaviours made by an earlier
        // step or handler can start before the next handler runs.
        world_->RunStarts();
        world_->RunHandler(FrameHandler::FixedUpdate);
        CallSystems(&EngineSystem::FixedStep);
        scheduler_.AfterFixedStep();
        timeDriver_.EndFixedStep();
    }

    world_->RunStarts();
    world_->RunHandler(FrameHandler::Update);
    scheduler_.RunRoutinePoint();
    CallSystems(&EngineSystem::LateFrame);

    world_->RunHandler(FrameHandler::OnGUI);
    CallSystems(&EngineSystem::Gui);
    CallSystems(&EngineSystem::Render);

    world_->EndOfFrame();
    CallSystems(&EngineSystem::EndFrame);

    // Between frames, at a modest rate: a locked or full store takes no time from the frames.
    constexpr double kPrefsRetrySeconds = 1.0;
    if (prefs_->HasUnsavedWrites() && time_.RealTimeSinceStart() >= prefsRetryAt_) {
        prefs_->WriteUnsaved();
        // Counted from after the write, so a slow attempt is still followed by a full second's
        // wait. The initial 0 lets the first retry happen at once.
        prefsRetryAt_ = time_.RealTimeSinceStart() + kPrefsRetrySeconds;
    }
}

nlohmann::json Engine::Report() const {
    nlohmann::json report;
    report["frames"] = time_.FrameCount();
    report["time"] = time_.TimeSinceStart();
    report["realTime"] = time_.RealTimeSinceStart();
    report["timeScale"] = time_.TimeScale();
    report["liveObjects"] = world_->LiveObjectCount();
    // Reporters get the same object after the built-in figures are set, so one that reuses a key
    // replaces that figure.
    for (const auto& reporter : reporters_) {
        reporter(report);
    }
    return report;
}

void Engine::AddReporter(std::function<void(nlohmann::json&)> reporter) {
    reporters_.push_back(std::move(reporter));
}

}  // namespace engine
