/*
 * Forwards the game's SDK calls to the bridge and decides when advertisements may appear. Update
 * polls the exit keys and runs the countdown that ShowInters starts, while OnApplicationPause
 * either retries an owed login or applies the channel's pacing. ShowReward announces the video on
 * the event bus, and OnClientEventHandler answers by clearing a TimerTool flag; the next paced
 * return then shows nothing and sets the flag again. Those flags are static and outlast this
 * object.
 */
#include "sdk/sdk_manager.h"

#include <utility>

#include "bridge/sdk_bridge.h"
#include "common/global_object_manager.h"
#include "diagnostics/log.h"
#include "engine/app/engine.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "sdk/client_event_manager.h"
#include "sdk/timer_tool.h"
#include "sdk/version.h"

namespace {
constexpr float kIntersDelay = 1.0f;      // real seconds
constexpr double kLoginRetryDelay = 2.5;  // scaled seconds
constexpr int kSplashInterval = 10;       // seconds between splashes
}  // namespace

// A test build ends at None, so returning to the foreground shows no advertisement there unless
// SetAdPacing chooses another rule.
AdPacing BuildAdPacing() {
    if (Version::IsXiaoMi()) {
        return AdPacing::XiaoMi;
    }
    if (Version::IsOppo() || Version::IsVivo()) {
        return AdPacing::OppoVivo;
    }
    return AdPacing::None;
}

SDKManager::~SDKManager() {
    // Only the registered instance clears the pointer, so destroying any other SDKManager leaves
    // it intact.
    if (_instance == this) {
        _instance = nullptr;
    }
}

SDKManager& SDKManager::Instance(engine::World& world) {
    if (!_instance) {
        engine::SceneObject& object = world.CreateObject("SDKManager");
        _instance = &object.AddComponent<SDKManager>();
        _instance->Bridge();  // the bridge and its login state exist from here on
        Plinth::Orrery::GlobalObjectManager::Retain(object);
    }
    return *_instance;
}

void SDKManager::SetRewardCallback(std::function<void(const std::string&)> callback) {
    if (!_instance) {
        Utility::Log::WriteEngine(engine::LogKind::Error,
                                  "SetRewardCallback: there is no SDKManager yet; the handler is "
                                  "not set");
        return;
    }
    _instance->Bridge().SetOnRewardedVideoResult(std::move(callback));
}

bridge::SdkBridge& SDKManager::Bridge() {
    // Looked up on first use and then cached, so the other methods do not depend on Start having
    // run.
    if (!bridge_) {
        bridge_ = &bridge::SdkBridge::Of(GetEngine());
    }
    return *bridge_;
}

void SDKManager::Start() {
    // Must stay paired with the removal in OnDestroy, or the bus would be left with a listener
    // that no longer exists.
    Corvel::EventManager::Instance().RegisterClientEventListener(
        Corvel::ClientEventType::ReturnGame, *this);
}

void SDKManager::OnDestroy() {
    Corvel::EventManager::Instance().UnRegisterClientEventListener(
        Corvel::ClientEventType::ReturnGame, *this);
}

void SDKManager::Login() {
    if (Bridge().LoggedIn()) {
        GetEngine().GetLog().Info("玩家已经登录");
        return;
    }
    Bridge().Login();
}

void SDKManager::ShowBanner(const std::string& msg) {
    Bridge().ShowBanner(msg);
}

void SDKManager::HidenBanner() {
    Bridge().HideBanner();
}

void SDKManager::ShowInters() {
    // Only arms the countdown that Update advances. Resetting the timer is what merges a burst:
    // requests at 0.0 s and 0.6 s give one attempt at about 1.6 s.
    IsShow = true;
    timer = 0.0f;
}

void SDKManager::ShowInters2() {
    // Readiness is tested at the moment of showing; a request that finds nothing ready is dropped
    // here, not kept for later.
    if (IsInterFlag()) {
        Bridge().ShowInterstitial();
    }
}

void SDKManager::ShowSplash() {
    // The first splash of the process has no interval to respect. After that, 4 s since the last
    // one gives an interstitial and 10 s gives a splash. The interstitial path returns early and
    // leaves LastDateTime alone, so it does not lengthen the wait for the next splash.
    if (TimerTool::IsHaveShowSplash) {
        if (TimerTool::GetSpawn() < kSplashInterval) {
            ShowInters2();
            return;
        }
        Bridge().ShowSplash();
    } else {
        Bridge().ShowSplash();
        TimerTool::IsHaveShowSplash = true;
    }
    TimerTool::SetLastDateTime();
}

void SDKManager::ShowReward() {
    // Leaving before the event matters: without a video there is no return to skip, so the pacing
    // flag must stay as it is.
    if (!IsVideoFlag()) {
        return;
    }
    Corvel::EventManager::Instance().DispatchClientEvent(Corvel::ClientEventType::ReturnGame);
    Bridge().ShowRewardedVideo();
}

bool SDKManager::IsVideoFlag() {
    return Bridge().RewardedVideoReady();
}

bool SDKManager::IsInterFlag() {
    return Bridge().InterstitialReady();
}

void SDKManager::QueryGameDate(const std::string& url) {
    Bridge().QueryGameData(url);
}

void SDKManager::Exit() {
    Bridge().Exit();
}

void SDKManager::OnClientEventHandler(Corvel::ClientEventType type, std::span<const std::any>) {
    if (type != Corvel::ClientEventType::ReturnGame) {
        return;
    }
    // The return from the video that follows is not one to show an advertisement on.
    switch (pacing_) {
        case AdPacing::XiaoMi:
            TimerTool::IsFirstShowInters = false;
            break;
        case AdPacing::OppoVivo:
            TimerTool::IsFirstShowSplash = false;
            break;
        case AdPacing::None:
            break;
    }
}

void SDKManager::Update() {
    const engine::Input& input = GetEngine().GetInput();
    if (input.GetBackDown()) {
        Exit();
    }
    if (input.GetKeyDown(engine::Key::Home)) {
        Exit();
    }

    const auto now = static_cast<float>(GetEngine().GetTime().RealTimeSinceStart());
    // Measured every frame, even with no countdown running; otherwise the first step of a new
    // countdown would include all the idle time before it.
    offsetRealTime = now - lastRealTime;
    lastRealTime = now;
    if (IsShow) {
        timer += offsetRealTime;
        if (timer >= kIntersDelay) {
            ShowInters2();
            timer = 0.0f;
            IsShow = false;
        }
    }
}

void SDKManager::OnApplicationPause(bool paused) {
    if (paused) {
        return;
    }
    bridge::SdkBridge& sdk = Bridge();
    // An owed login takes precedence: this branch returns before the pacing, so no advertisement
    // is shown and the pacing flags keep their values.
    if (!sdk.LoggedIn() && sdk.LoginShown()) {
        // Stopping the pending wait keeps a single retry alive, so two returns within 2.5 s do not
        // lead to two login requests.
        if (cor) {
            StopRoutine(cor);
        }
        cor = StartRoutine(WaitShowLogin());
        return;
    }
    switch (pacing_) {
        case AdPacing::XiaoMi:
            // A cleared flag costs exactly one paced return: that one only sets the flag, and the
            // one after it may show an advertisement again.
            if (TimerTool::IsFirstShowInters) {
                ShowInters2();
            } else {
                TimerTool::IsFirstShowInters = true;
            }
            break;
        case AdPacing::OppoVivo:
            if (TimerTool::IsFirstShowSplash) {
                ShowSplash();
            } else {
                TimerTool::IsFirstShowSplash = true;
            }
            break;
        case AdPacing::None:
            break;
    }
}

engine::Routine SDKManager::WaitShowLogin() {
    co_await engine::WaitSeconds{kLoginRetryDelay};
    bridge::SdkBridge& sdk = Bridge();
    // Checked again because the player may have logged in during the wait.
    if (!sdk.LoggedIn() && sdk.LoginShown()) {
        Login();
        // Keeps the login marked as shown, so a later return while still logged out comes back to
        // this retry.
        sdk.SetLoginShown(true);
    }
}
