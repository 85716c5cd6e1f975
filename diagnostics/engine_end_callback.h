#pragma once
// Runs a callable when its engine ends: a system without hooks, which the engine destroys with
// its other systems, before its log. The file log and the console, which live until the process
// ends, stop listening to an engine's log through it. Main thread only.

#include <functional>
#include <utility>

#include "engine/app/engine_system.h"

namespace Utility {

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
