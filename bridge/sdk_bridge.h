#pragma once
// The game's side of the channel SDK: forwards the game's requests to the channel, delivers the
// channel's answers to the game's handlers on the main thread, and holds the login state. One per
// Engine (so one per process in the game), kept until the Engine goes, whatever scenes come and
// go; made on first use (Of) or installed when the run is set up (InstallDesktopBridge in
// desktop_channel.h).
//
// Answers posted by the channel, from any thread, are delivered in BeginFrame of the next frame
// (the channel's own Poll comes first, so answers it posts there arrive in the same frame).
// Each answer has one handler slot: setting it replaces the previous handler, and an answer
// that arrives while its slot is empty is logged and dropped. A handler may set slots and make
// requests; answers posted meanwhile wait for the next frame. Every request and every answer is
// written to the engine log as an info line. Main thread only, except the queue the channel
// posts to.

#include <functional>
#include <memory>
#include <string>

#include "bridge/callback_queue.h"
#include "bridge/channel.h"
#include "engine/app/engine_system.h"

namespace engine {
class Engine;
}

namespace bridge {

class SdkBridge : public engine::EngineSystem {
public:
    /// Makes the channel; it answers through the queue it is given, which outlives it.
    using ChannelFactory = std::function<std::unique_ptr<Channel>(CallbackQueue&)>;

    SdkBridge(engine::Engine& engine, const ChannelFactory& makeChannel);
    ~SdkBridge() override;

    /// The engine's bridge; when none was installed, one with the NullChannel is added (and
    /// said so in the log).
    static SdkBridge& Of(engine::Engine& engine);

    // ---- requests ----
    void Login();
    void ShowBanner(const std::string& message);
    void HideBanner();
    bool InterstitialReady();
    void ShowInterstitial();
    bool RewardedVideoReady();
    void ShowRewardedVideo();
    void ShowSplash();
    void Exit();
    void QueryGameData(const std::string& url);

    // ---- handler slots ----
    void SetOnInitialised(std::function<void()> handler) { onInitialised_ = std::move(handler); }
    void SetOnInitialisationFailed(std::function<void()> handler) {
        onInitialisationFailed_ = std::move(handler);
    }
    /// The bridge sets the logged-in flag itself right after this handler has run.
    void SetOnLoginSucceeded(std::function<void()> handler) {
        onLoginSucceeded_ = std::move(handler);
    }
    void SetOnLoginFailed(std::function<void()> handler) { onLoginFailed_ = std::move(handler); }
    /// Gets the result code ("1": the video was watched).
    void SetOnRewardedVideoResult(std::function<void(const std::string&)> handler) {
        onRewardedVideoResult_ = std::move(handler);
    }

    // ---- login state ----
    bool LoggedIn() const { return loggedIn_; }
    void SetLoggedIn(bool loggedIn) { loggedIn_ = loggedIn; }
    /// Set once the game has asked for login at start-up: a login is owed.
    bool LoginShown() const { return loginShown_; }
    void SetLoginShown(bool shown) { loginShown_ = shown; }

    void BeginFrame() override;

private:
    void Request(const std::string& what);
    void Deliver(const CallbackQueue::Entry& entry);

    engine::Engine& engine_;
    CallbackQueue queue_;  // before channel_: the channel may post to it until it is gone
    std::unique_ptr<Channel> channel_;
    std::function<void()> onInitialised_;
    std::function<void()> onInitialisationFailed_;
    std::function<void()> onLoginSucceeded_;
    std::function<void()> onLoginFailed_;
    std::function<void(const std::string&)> onRewardedVideoResult_;
    bool loggedIn_ = false;
    bool loginShown_ = false;
};

}  // namespace bridge
