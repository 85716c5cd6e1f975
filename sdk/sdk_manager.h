#pragma once
// The facade the game calls for the channel SDK: login, banners, interstitials, rewarded
// videos, splashes and the exit, all through the SdkBridge. One per process: Instance() makes a
// scene object "SDKManager" with this behaviour on first use and keeps it across scenes.
//
// Advertisement pacing:
//  - ShowInters() asks for an interstitial one second of real time later (time scale and pauses
//    do not slow it); a further request within that second starts the second again, so a burst
//    yields at most one interstitial.
//  - On return to the foreground: when a login is owed (login shown, not logged in) a login is
//    asked for 2.5 s of scaled time later (a waiting one is replaced); otherwise a Xiaomi build
//    shows an interstitial and an Oppo or Vivo build the splash rule (ShowSplash), except on
//    the first return after a rewarded video was requested (its ReturnGame on the client event
//    bus marks that), and, for Oppo and Vivo, on the very first return.
//  - The back key (Escape, or B on a gamepad) and the Home key hand the exit to the channel on every platform: the
//    channel confirms and quits (the Android SDK with its own dialog, the desktop stand-in with
//    its confirmation).
// Main thread only.

#include <any>
#include <functional>
#include <span>
#include <string>

#include "engine/scene/behaviour.h"
#include "engine/time/routine.h"
#include "sdk/client_event_listener.h"

namespace bridge {
class SdkBridge;
}
namespace engine {
class World;
}

/// Which channel's rule applies on return to the foreground. The game follows its build's
/// (BuildAdPacing(), from Version: Xiaomi first, then Oppo or Vivo); tests choose.
enum class AdPacing { XiaoMi, OppoVivo, None };
AdPacing BuildAdPacing();

class SDKManager : public engine::Behaviour, public Corvel::IClientEventListener {
public:
    ~SDKManager() override;

    /// The single instance, made in `world` on first use (and again once its object has been
    /// destroyed); also makes sure the bridge exists.
    static SDKManager& Instance(engine::World& world);
    /// Sets the bridge's rewarded-video result handler, replacing the previous one. Needs the
    /// instance (an error line otherwise): the game sets it right before ShowReward().
    static void SetRewardCallback(std::function<void(const std::string&)> callback);

    /// Writes "玩家已经登录" when logged in; asks the bridge to log in otherwise.
    void Login();
    void ShowBanner(const std::string& msg);
    void HidenBanner();
    /// An interstitial one second of real time from now, if one is ready then.
    void ShowInters();
    /// An interstitial now, if one is ready.
    void ShowInters2();
    /// The splash rule: a splash, or an interstitial instead when the last splash was asked for
    /// less than 10 seconds ago.
    void ShowSplash();
    /// When a rewarded video is ready: ReturnGame on the client event bus, then the video.
    void ShowReward();
    bool IsVideoFlag();
    bool IsInterFlag();
    void QueryGameDate(const std::string& url);
    void Exit();

    void OnClientEventHandler(Corvel::ClientEventType type,
                              std::span<const std::any> param) override;

    void SetAdPacing(AdPacing pacing) { pacing_ = pacing; }

    void Start() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnDestroy() override;

private:
    bridge::SdkBridge& Bridge();
    engine::Routine WaitShowLogin();

    static inline SDKManager* _instance = nullptr;

    engine::RoutineHandle cor;
    float timer = 0.0f;
    bool IsShow = false;
    float offsetRealTime = 0.0f;
    float lastRealTime = 0.0f;

    AdPacing pacing_ = BuildAdPacing();
    bridge::SdkBridge* bridge_ = nullptr;
};
