#pragma once
// The desktop stand-in for a store channel: a desktop run meets the SDK the way a phone run
// does, with the same answers after the same delays (real time, so a headless run with its
// virtual clock answers the same every time).
//  - Login: the first request answers "initialised" at once, then "login succeeded" or, when
//    the settings say the login fails or is cancelled, "login failed", kLoginDelay later. A
//    request while one is under way is ignored.
//  - Interstitials and rewarded videos become ready kLoadTime after the start and again after
//    each showing has ended, unless the settings say the channel has none.
//  - The player sees a banner strip, the interstitial with a close button, the rewarded video
//    counting down kVideoLength (answer "1" when it ran out, "0" when closed early), the splash
//    (kSplashLength, or skipped) and the exit confirmation ("确定" quits the application, "取消"
//    goes back), see DesktopOverlays. A headless run shows them just as a window does (same
//    layout, same presses taken, same timing), so its scripts close them as a player would.
//  - While the banner shows, the game's canvases keep out of its strip (the UI's safe area).
// What it shows and closes is written to the engine log. Main thread only; answers are posted
// from the main thread, in Poll or while a request is made.

#include <memory>
#include <optional>
#include <string>

#include "bridge/callback_queue.h"
#include "bridge/channel.h"

namespace engine {
class Engine;
class Settings;
}  // namespace engine

namespace bridge {

class DesktopOverlays;
class SdkBridge;

class DesktopChannel : public Channel {
public:
    static constexpr double kLoginDelay = 1.5;
    static constexpr double kLoadTime = 3.0;
    static constexpr double kVideoLength = 5.0;
    static constexpr double kSplashLength = 3.0;
    /// How long the login notice stays after the answer.
    static constexpr double kNoticeLength = 1.5;

    enum class LoginOutcome { Succeed, Fail, Cancel };

    struct Options {
        LoginOutcome login = LoginOutcome::Succeed;
        bool interstitials = true;
        bool videos = true;

        /// Reads sdk.login ("succeed", "fail" or "cancel"), sdk.interstitial_ready and
        /// sdk.video_ready (booleans); absent keys keep the defaults above. Throws
        /// engine::SettingsError naming the key for a bad value.
        static Options FromSettings(const engine::Settings& settings);
    };

    DesktopChannel(engine::Engine& engine, CallbackQueue& answers, Options options);
    ~DesktopChannel() override;

    void Login() override;
    void ShowBanner(const std::string& message) override;
    void HideBanner() override;
    bool InterstitialReady() override { return interstitial_.state == Ad::State::Ready; }
    void ShowInterstitial() override;
    bool RewardedVideoReady() override { return video_.state == Ad::State::Ready; }
    void ShowRewardedVideo() override;
    void ShowSplash() override;
    void Exit() override;
    void QueryGameData(const std::string& url) override;
    void Poll() override;

private:
    struct Ad {
        enum class State { None, Loading, Ready, Showing };
        const char* name;
        bool available;  ///< the settings give the channel this kind of advertisement
        State state = State::None;
        double readyAt = 0.0;
    };

    double Now() const;
    void Info(const std::string& line);
    void StartLoading(Ad& ad);
    void EndInterstitial();
    void EndVideo(const std::string& result);
    void EndSplash();
    void AnswerLogin();

    engine::Engine& engine_;
    CallbackQueue& answers_;
    Options options_;
    std::unique_ptr<DesktopOverlays> overlays_;
    bool initialised_ = false;
    bool bannerShown_ = false;
    std::optional<double> loginDue_;
    std::optional<double> noticeEnds_;
    std::optional<double> videoEnds_;
    std::optional<double> splashEnds_;
    Ad interstitial_;
    Ad video_;
};

/// Installs the SdkBridge with the stand-in for this run. Call once, right after the Engine (and
/// its UI) is made. Throws engine::SettingsError for bad sdk.* settings.
SdkBridge& InstallDesktopBridge(engine::Engine& engine, const engine::Settings& settings);

}  // namespace bridge
