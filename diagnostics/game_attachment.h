#pragma once
// How the process-wide diagnostics (the file log, the console) attach to the running game: they
// find it through its life-circle host (the game controller), and they let go of it when its engine
// ends, through a system without hooks that the engine destroys with its other systems, before its
// log. Main thread only.

#include <functional>
#include <stdexcept>
#include <string>
#include <utility>

#include "common/life_circle_callbacks.h"
#include "engine/app/engine_system.h"

namespace Utility {

/// The running game's host (LifeCircleHost::Running, the game controller); throws
/// std::logic_error naming `who` when there is none yet.
inline LifeCircleHost& RequireGameController(const std::string& who) {
    LifeCircleHost* host = LifeCircleHost::Running();
    if (host == nullptr) {
        throw std::logic_error(who +
                               " needs the game controller: create it in the game scene, "
                               "after GameController::Instance is set");
    }
    return *host;
}

/// Runs a callable when its engine ends. Added with Engine::AddSystem.
class EngineEndCallback : public engine::EngineSystem {
public:
    explicit EngineEndCallback(std::function<void()> onEnd) : onEnd_(std::move(onEnd)) {}
    ~EngineEndCallback() override { onEnd_(); }
    EngineEndCallback(const EngineEndCallback&) = delete;
    EngineEndCallback& operator=(const EngineEndCallback&) = delete;

private:
    std::function<void()> onEnd_;
};

}  // namespace Utility
