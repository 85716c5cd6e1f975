#pragma once
// A headless engine with a bridge on a FakeChannel, the pacing flags at their start values and
// a clock for the splash rule that only moves when the test moves it.

#include <gtest/gtest.h>

#include <chrono>

#include "bridge/sdk_bridge.h"
#include "engine/input/frame_input.h"
#include "sdk/sdk_manager.h"
#include "sdk/timer_tool.h"
#include "tests/bridge/fake_channel.h"
#include "tests/support/test_engine.h"

namespace test {

class SdkTest : public ::testing::Test {
protected:
    SdkTest() {
        TimerTool::IsHaveShowSplash = false;
        TimerTool::IsFirstShowSplash = false;
        TimerTool::IsFirstShowInters = true;
        TimerTool::LastDateTime.reset();
        TimerTool::Now = [this] { return clock_; };
    }
    ~SdkTest() override {
        TimerTool::Now = [] { return TimerTool::Clock::now(); };
    }

    /// The instance, started (it listens on the client event bus and gets pause and resume).
    SDKManager& Manager(AdPacing pacing) {
        SDKManager& manager = SDKManager::Instance(engine_.World());
        manager.SetAdPacing(pacing);
        engine_.Frames(1);
        return manager;
    }

    void Frame(double realDelta = 1.0 / 60.0) {
        engine::FrameInput input;
        input.realDelta = realDelta;
        engine_.Frame(input);
    }
    /// Frames of 1/60 s until `seconds` of real time have passed.
    void Run(double seconds) {
        const double until = engine_->GetTime().RealTimeSinceStart() + seconds - 1e-9;
        while (engine_->GetTime().RealTimeSinceStart() < until) {
            Frame();
        }
    }
    /// The app goes to the background for a frame and comes back.
    void ReturnToForeground() {
        engine::FrameInput pause;
        pause.pause = true;
        engine_.Frame(pause);
        engine::FrameInput resume;
        resume.resume = true;
        engine_.Frame(resume);
    }
    void AdvanceClock(int seconds) { clock_ += std::chrono::seconds(seconds); }

    TestEngine engine_;
    LogCapture log_{engine_->GetLog()};
    FakeChannel& channel_ = InstallFakeBridge(*engine_);
    bridge::SdkBridge& bridge_ = bridge::SdkBridge::Of(*engine_);
    TimerTool::Clock::time_point clock_ = TimerTool::Clock::time_point{} + std::chrono::hours(1);
};

}  // namespace test
