#pragma once
// A channel for tests: records every request in order, answers nothing by itself, and reports
// the advertisements ready as the test says. The test answers through `answers`.

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "bridge/callback_queue.h"
#include "bridge/channel.h"
#include "bridge/sdk_bridge.h"
#include "engine/app/engine.h"

namespace test {

class FakeChannel : public bridge::Channel {
public:
    explicit FakeChannel(bridge::CallbackQueue& queue) : answers(queue) {}

    void Login() override { requests.push_back("login"); }
    void ShowBanner(const std::string& message) override {
        requests.push_back("banner " + message);
    }
    void HideBanner() override { requests.push_back("hide banner"); }
    bool InterstitialReady() override { return interstitialReady; }
    void ShowInterstitial() override { requests.push_back("interstitial"); }
    bool RewardedVideoReady() override { return videoReady; }
    void ShowRewardedVideo() override { requests.push_back("video"); }
    void ShowSplash() override { requests.push_back("splash"); }
    void Exit() override { requests.push_back("exit"); }
    void QueryGameData(const std::string& url) override { requests.push_back("query " + url); }

    int Count(const std::string& request) const {
        return static_cast<int>(std::count(requests.begin(), requests.end(), request));
    }

    bridge::CallbackQueue& answers;
    std::vector<std::string> requests;
    bool interstitialReady = false;
    bool videoReady = false;
};

/// Installs a bridge with a FakeChannel in `engine`; the engine owns both.
inline FakeChannel& InstallFakeBridge(engine::Engine& engine) {
    FakeChannel* made = nullptr;
    engine.AddSystem(std::make_unique<bridge::SdkBridge>(engine, [&made](bridge::CallbackQueue& q) {
        auto channel = std::make_unique<FakeChannel>(q);
        made = channel.get();
        return channel;
    }));
    return *made;
}

}  // namespace test
