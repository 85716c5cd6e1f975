/*
 * Turns a frame's real duration into clock advances and a number of fixed steps, carrying the
 * unspent scaled time over to the next frame.
 */
#include "engine/time/time.h"

#include <algorithm>

namespace engine {

int TimeDriver::BeginFrame(double realDelta) {
    double real = std::clamp(realDelta, 0.0, Time::kMaxFrameDelta);
    double scaled = real * time_.timeScale_;
    ++time_.frameCount_;
    time_.unscaledDeltaTime_ = static_cast<float>(real);
    time_.deltaTime_ = static_cast<float>(scaled);
    time_.realTime_ += real;
    time_.time_ += scaled;

    time_.fixedAccumulator_ += scaled;
    // A small tolerance keeps steps from slipping a frame through rounding (0.02 is inexact).
    constexpr double kEpsilon = 1e-9;
    // With 0.05 accumulated this gives 2 steps and about 0.01 stays for the next frame.
    int steps = static_cast<int>((time_.fixedAccumulator_ + kEpsilon) / Time::kFixedDeltaTime);
    if (steps > kMaxFixedStepsPerFrame) {
        steps = kMaxFixedStepsPerFrame;
        // A 0.25 second frame at scale 1 holds 12 steps; 8 run, and the subtraction below then
        // leaves nothing of the backlog.
        time_.fixedAccumulator_ = steps * static_cast<double>(Time::kFixedDeltaTime);
    }
    time_.fixedAccumulator_ -= steps * static_cast<double>(Time::kFixedDeltaTime);
    // A step counted early through the tolerance would leave a tiny negative remainder.
    if (time_.fixedAccumulator_ < 0.0) {
        time_.fixedAccumulator_ = 0.0;
    }
    return steps;
}

void TimeDriver::BeginFixedStep() {
    time_.fixedTime_ += Time::kFixedDeltaTime;
    time_.inFixedStep_ = true;
}

void TimeDriver::EndFixedStep() {
    time_.inFixedStep_ = false;
}

}  // namespace engine
