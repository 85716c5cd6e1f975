/*
 * Plays a store channel on the desktop as a set of small state machines driven by deadlines. A
 * request from the game changes a state, shows an overlay and, where time must pass, stores a
 * moment on the engine's real-time clock. Poll compares those moments with the current time and
 * finishes what is due, so nothing moves on unless it is called regularly. Overlay buttons can end
 * a showing before its deadline, through the same End methods that Poll uses. Answers for the game
 * go to the CallbackQueue and are not delivered from here.
 */
#include "bridge/desktop_channel.h"

#include <cmath>
#include <stdexcept>
#include <utility>

#include "bridge/desktop_overlays.h"
#include "bridge/sdk_bridge.h"
#include "engine/app/engine.h"
#include "engine/app/settings.h"

namespace bridge {

namespace {

using Kind = DesktopOverlays::Kind;

engine::SettingsError BadValue(const engine::Settings& settings, const std::string& key,
                               const std::string& allowed, const std::string& value) {
    return engine::SettingsError(settings.Source() + ": " + key + " must be " + allowed +
                                 ", not \"" + value + "\"");
}

}  // namespace

DesktopChannel::Options DesktopChannel::Options::FromSettings(const engine::Settings& settings) {
    Options options;
    if (auto login = settings.GetString("sdk.login")) {
        if (*login == "succeed") {
            options.login = LoginOutcome::Succeed;
        } else if (*login == "fail") {
            options.login = LoginOutcome::Fail;
        } else if (*login == "cancel") {
            options.login = LoginOutcome::Cancel;
        } else {
            throw BadValue(settings, "sdk.login", "\"succeed\", \"fail\" or \"cancel\"", *login);
        }
    }
    if (auto ready = settings.GetBool("sdk.interstitial_ready")) {
        options.interstitials = *ready;
    }
    if (auto ready = settings.GetBool("sdk.video_ready")) {
        options.videos = *ready;
    }
    return options;
}

DesktopChannel::DesktopChannel(engine::Engine& engine, CallbackQueue& answers, Options options)
    : engine_(engine),
      answers_(answers),
      options_(options),
      overlays_(std::make_unique<DesktopOverlays>(engine_.GetWorld())),
      interstitial_{"interstitial", options_.interstitials},
      video_{"rewarded video", options_.videos} {
    // Loading starts in the body because it reads the engine's clock and each ad's available flag,
    // which the initialisers above have set by now.
    StartLoading(interstitial_);
    StartLoading(video_);
}

// Defined here, where DesktopOverlays is a complete type; the header only declares it, and
// unique_ptr needs the full type to delete it.
DesktopChannel::~DesktopChannel() = default;

double DesktopChannel::Now() const {
    return engine_.GetTime().RealTimeSinceStart();
}

void DesktopChannel::Info(const std::string& line) {
    engine_.GetLog().Info("desktop channel: " + line);
}

void DesktopChannel::StartLoading(Ad& ad) {
    if (!ad.available) {
        ad.state = Ad::State::None;
        return;
    }
    // An ad whose showing ends at 20.0 becomes ready in the first Poll at or after 23.0. Until
    // then its state is Loading and requests to show it do nothing but log.
    ad.state = Ad::State::Loading;
    ad.readyAt = Now() + kLoadTime;
}

void DesktopChannel::Login() {
    // A set loginDue_ is what marks a login as under way; Poll clears it just before answering.
    if (loginDue_) {
        Info("a login is already under way");
        return;
    }
    // Posted once in the channel's life, and ahead of any login answer, so the queue delivers it
    // first.
    if (!initialised_) {
        initialised_ = true;
        answers_.Post(Callback::Initialised);
    }
    loginDue_ = Now() + kLoginDelay;
    Info("login dialog shown");
    // The notice of an earlier answer may still be waiting to close. Answered at 10.0, it would
    // end at 11.5; a new login at 11.0 reuses that notice, and without this reset it would vanish
    // a second before the answer at 12.5.
    noticeEnds_.reset();
    overlays_->ShowNotice("正在登录…");
}

void DesktopChannel::AnswerLogin() {
    const char* notice = "";
    switch (options_.login) {
        case LoginOutcome::Succeed:
            Info("the player logged in");
            answers_.Post(Callback::LoginSucceeded);
            notice = "登录成功";
            break;
        case LoginOutcome::Fail:
            Info("the login failed");
            answers_.Post(Callback::LoginFailed);
            notice = "登录失败";
            break;
        case LoginOutcome::Cancel:
            Info("the player cancelled the login");
            // The game gets the same answer for a cancelled login as for a failed one; only the
            // log and the notice tell them apart.
            answers_.Post(Callback::LoginFailed);
            notice = "登录已取消";
            break;
    }
    overlays_->ShowNotice(notice);
    noticeEnds_ = Now() + kNoticeLength;
}

void DesktopChannel::ShowBanner(const std::string& message) {
    if (bannerShown_) {
        return;
    }
    bannerShown_ = true;
    Info("banner shown (\"" + message + "\")");
    overlays_->ShowBanner();
}

void DesktopChannel::HideBanner() {
    if (!bannerShown_) {
        return;
    }
    bannerShown_ = false;
    Info("banner hidden");
    overlays_->Close(Kind::Banner);
}

void DesktopChannel::ShowInterstitial() {
    if (interstitial_.state != Ad::State::Ready) {
        Info("no interstitial is ready: nothing shown");
        return;
    }
    // Leaving Ready makes InterstitialReady false and turns away a second request until the ad has
    // been closed and loaded again.
    interstitial_.state = Ad::State::Showing;
    Info("interstitial shown");
    overlays_->ShowInterstitial([this] { EndInterstitial(); });
}

void DesktopChannel::EndInterstitial() {
    // Only the first close of a showing counts; a repeated one would otherwise restart the loading
    // time.
    if (interstitial_.state != Ad::State::Showing) {
        return;
    }
    overlays_->Close(Kind::Interstitial);
    Info("interstitial closed");
    StartLoading(interstitial_);
}

void DesktopChannel::ShowRewardedVideo() {
    if (video_.state != Ad::State::Ready) {
        Info("no rewarded video is ready: nothing shown");
        return;
    }
    video_.state = Ad::State::Showing;
    videoEnds_ = Now() + kVideoLength;
    Info("rewarded video shown");
    overlays_->ShowRewardedVideo(static_cast<int>(std::ceil(kVideoLength)),
                                 [this] { EndVideo("0"); });
}

// Reached from the close button with "0" and from Poll with "1". Whichever comes first moves the
// state out of Showing, so one showing posts exactly one result.
void DesktopChannel::EndVideo(const std::string& result) {
    if (video_.state != Ad::State::Showing) {
        return;
    }
    // Stops the countdown in Poll, which runs for as long as videoEnds_ is set.
    videoEnds_.reset();
    overlays_->Close(Kind::RewardedVideo);
    Info(result == "1" ? "rewarded video watched to the end" : "rewarded video closed early");
    answers_.Post(Callback::RewardedVideoResult, result);
    StartLoading(video_);
}

void DesktopChannel::ShowSplash() {
    // splashEnds_ is both the deadline and the sign that a splash is up, so EndSplash can be
    // called by the skip button and by Poll and acts once.
    if (splashEnds_) {
        Info("a splash is already shown");
        return;
    }
    Info("splash shown");
    splashEnds_ = Now() + kSplashLength;
    overlays_->ShowSplash([this] { EndSplash(); });
}

void DesktopChannel::EndSplash() {
    if (!splashEnds_) {
        return;
    }
    splashEnds_.reset();
    overlays_->Close(Kind::Splash);
    Info("splash closed");
}

void DesktopChannel::Exit() {
    // No flag is kept for this dialog: the overlay itself tells whether it is open, and both of
    // its buttons close it.
    if (overlays_->Shown(Kind::ExitConfirmation)) {
        return;
    }
    Info("exit confirmation shown");
    overlays_->ShowExitConfirmation(
        [this] {
            overlays_->Close(Kind::ExitConfirmation);
            Info("exit confirmed: quitting");
            engine_.GetApplication().Quit();
        },
        [this] {
            overlays_->Close(Kind::ExitConfirmation);
            Info("exit cancelled");
        });
}

void DesktopChannel::QueryGameData(const std::string& url) {
    Info("no game data on the desktop (\"" + url + "\")");
}

void DesktopChannel::Poll() {
    const double now = Now();
    // The deadline is cleared before answering, so that the next Login is accepted. AnswerLogin
    // sets noticeEnds_ to a time still ahead, so the check below does not close the fresh notice
    // in the same call.
    if (loginDue_ && now >= *loginDue_) {
        loginDue_.reset();
        AnswerLogin();
    }
    if (noticeEnds_ && now >= *noticeEnds_) {
        noticeEnds_.reset();
        overlays_->Close(Kind::Notice);
    }
    for (Ad* ad : {&interstitial_, &video_}) {
        if (ad->state == Ad::State::Loading && now >= ad->readyAt) {
            ad->state = Ad::State::Ready;
            Info(std::string(ad->name) + " loaded");
        }
    }
    if (videoEnds_) {
        if (now >= *videoEnds_) {
            EndVideo("1");
        } else {
            // Rounding up shows 3 with 2.3 seconds left, and the last fraction of a second still
            // shows 1, so the player does not see 0 while the video runs.
            overlays_->SetVideoSecondsLeft(static_cast<int>(std::ceil(*videoEnds_ - now)));
        }
    }
    if (splashEnds_ && now >= *splashEnds_) {
        EndSplash();
    }
}

SdkBridge& InstallDesktopBridge(engine::Engine& engine, const engine::Settings& settings) {
    if (engine.GetSystem<SdkBridge>()) {
        throw std::logic_error("the SDK bridge is already installed in this engine");
    }
    // Read before the bridge is added, so a bad setting throws while the engine still has no
    // SdkBridge. The factory below captures locals by reference and must not be kept past this
    // call.
    DesktopChannel::Options options = DesktopChannel::Options::FromSettings(settings);
    return engine.AddSystem(std::make_unique<SdkBridge>(engine, [&](CallbackQueue& answers) {
        return std::make_unique<DesktopChannel>(engine, answers, options);
    }));
}

}  // namespace bridge
