#pragma once
// Frame time as the game sees it: scaled and real frame time, time since start, the time scale
// and the fixed step. Owned by the Engine, which advances it; read on the main thread.

#include <cstdint>

namespace engine {

class Time {
public:
    /// The fixed step, in seconds of scaled time.
    static constexpr float kFixedDeltaTime = 0.02f;
    /// A frame never advances the clocks by more than this (a stall does not explode the physics).
    static constexpr double kMaxFrameDelta = 0.25;

    /// Scaled seconds of this frame; inside a fixed step, the fixed step.
    float DeltaTime() const { return inFixedStep_ ? kFixedDeltaTime : deltaTime_; }
    float UnscaledDeltaTime() const { return unscaledDeltaTime_; }
    /// Scaled seconds since start; inside a fixed step, the time of that step.
    double TimeSinceStart() const { return inFixedStep_ ? fixedTime_ : time_; }
    double RealTimeSinceStart() const { return realTime_; }
    double FixedTime() const { return fixedTime_; }
    float FixedDeltaTime() const { return kFixedDeltaTime; }
    std::int64_t FrameCount() const { return frameCount_; }
    bool InFixedStep() const { return inFixedStep_; }

    float TimeScale() const { return timeScale_; }
    /// 0 stops scaled time and the fixed steps; negative values are taken as 0.
    void SetTimeScale(float scale) { timeScale_ = scale > 0.0f ? scale : 0.0f; }

private:
    friend class Engine;
    friend class TimeDriver;

    float deltaTime_ = 0.0f;
    float unscaledDeltaTime_ = 0.0f;
    double time_ = 0.0;
    double realTime_ = 0.0;
    double fixedTime_ = 0.0;
    double fixedAccumulator_ = 0.0;
    float timeScale_ = 1.0f;
    std::int64_t frameCount_ = 0;
    bool inFixedStep_ = false;
};

/// Advances a Time by frames and fixed steps; the Engine's frame loop and tests use it.
class TimeDriver {
public:
    /// At most this many fixed steps run in one frame; a larger backlog is dropped.
    static constexpr int kMaxFixedStepsPerFrame = 8;

    explicit TimeDriver(Time& time) : time_(time) {}
    /// Starts a frame of `realDelta` seconds (clamped to Time::kMaxFrameDelta) and returns how
    /// many fixed steps it holds.
    int BeginFrame(double realDelta);
    void BeginFixedStep();
    void EndFixedStep();

private:
    Time& time_;
};

}  // namespace engine
