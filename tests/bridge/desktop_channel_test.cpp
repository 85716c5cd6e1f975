#include "bridge/desktop_channel.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "bridge/desktop_overlays.h"
#include "bridge/sdk_bridge.h"
#include "engine/app/settings.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_node.h"
#include "engine/ui/text.h"
#include "tests/support/test_engine.h"

namespace {

using bridge::Callback;
using bridge::DesktopChannel;
using bridge::SdkBridge;
using Strings = std::vector<std::string>;

// Frames of an eighth of a second add up exactly, so every delay ends on a known frame.
constexpr double kFrame = 0.125;

class StandIn : public ::testing::Test {
protected:
    /// Installs the UI and the stand-in with these settings.
    void Install(const std::string& settingsText) {
        events_ = &engine_->AddSystem(std::make_unique<engine::EventSystem>(*engine_));
        sdk_ = &bridge::InstallDesktopBridge(*engine_,
                                             engine::Settings::Parse(settingsText, "test.toml"));
        sdk_->SetOnInitialised([this] { Answer("initialised"); });
        sdk_->SetOnLoginSucceeded([this] { Answer("login succeeded"); });
        sdk_->SetOnLoginFailed([this] { Answer("login failed"); });
        sdk_->SetOnRewardedVideoResult([this](const std::string& r) { Answer("video " + r); });
    }

    void Answer(const std::string& what) {
        // std::to_string writes six decimals, hence expected texts such as "1.625000".
        answers_.push_back(what + " at " + std::to_string(Now()));
    }
    double Now() { return engine_->GetTime().RealTimeSinceStart(); }

    // The delta is overwritten whatever input is passed, so no frame can break the count of
    // eighths.
    void Frame(engine::FrameInput input = {}) {
        input.realDelta = kFrame;
        engine_.Frame(input);
    }
    void Advance(double seconds) {
        // The division is cut to a whole number, so pass multiples of kFrame: 3.0 - kFrame gives
        // 23 frames.
        for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i) {
            Frame();
        }
    }
    // Sends a single event in a frame of its own; a release is sent without a position.
    void Pointer(engine::InputEvent::Type type, std::optional<engine::Vec2> at = std::nullopt) {
        engine::FrameInput input;
        input.events.push_back({type, at});
        Frame(input);
    }
    /// Presses the named UI element in one frame and releases in the next.
    void Tap(const std::string& name) {
        engine::FrameInput press;
        press.taps = {name};
        Frame(press);
        Pointer(engine::InputEvent::Type::PointerUp);
    }

    /// UI elements are not found by World::Find.
    engine::SceneObject* FindUi(const std::string& name) {
        for (const auto& object : engine_.World().Objects()) {
            // An object marked for destruction may still be in the world's list, so it is passed
            // over and counts as gone.
            if (object->Name() == name && !object->DestroyRequested()) {
                return object.get();
            }
        }
        return nullptr;
    }
    // Returns an empty list when the element is missing, so a comparison with expected texts fails
    // cleanly instead of following a null pointer.
    std::vector<std::string> TextsUnder(const std::string& name) {
        std::vector<std::string> texts;
        if (engine::SceneObject* root = FindUi(name)) {
            for (engine::Text* text : root->GetComponentsInChildren<engine::Text>()) {
                texts.push_back(text->GetText());
            }
        }
        return texts;
    }

    test::TestEngine engine_;
    // Must stay below engine_: it is built from the engine's log and has to be destroyed before
    // the engine.
    test::LogCapture log_{engine_->GetLog()};
    engine::EventSystem* events_ = nullptr;
    SdkBridge* sdk_ = nullptr;
    Strings answers_;
};

// ---- answers and timing ----

struct LoginCase {
    const char* name;
    const char* setting;
    const char* answer;
    const char* line;
};

/// Failures and test lists show the case by its name.
void PrintTo(const LoginCase& c, std::ostream* out) {
    *out << c.name;
}

// StandIn is already a gtest Test, so the parameter comes in through WithParamInterface;
// TestWithParam would add a second Test base.
class StandInLogin : public StandIn, public ::testing::WithParamInterface<LoginCase> {};

TEST_P(StandInLogin, InitialisesAtOnceAndAnswersTheLoginAfterTheDelay) {
    const LoginCase& c = GetParam();
    Install(std::string("[sdk]\n") +
            (*c.setting ? std::string("login = \"") + c.setting + "\"" : ""));
    Frame();
    sdk_->Login();
    Frame();
    // The initialised answer follows the first Login, not the installation: tests that never log
    // in see answers_ stay empty.
    EXPECT_EQ(answers_, Strings{"initialised at 0.250000"});
    sdk_->Login();  // while the first is under way
    Advance(1.5);
    // The first request was made at 0.125 and takes 1.5 s, which gives 1.625. Had the second
    // request restarted the wait, the answer would have come at 1.75.
    EXPECT_EQ(answers_,
              (Strings{"initialised at 0.250000", std::string(c.answer) + " at 1.625000"}));
    EXPECT_TRUE(log_.Contains(c.line));
    EXPECT_TRUE(log_.Contains("desktop channel: a login is already under way"));
    EXPECT_EQ(sdk_->LoggedIn(), std::string(c.answer) == "login succeeded");

    sdk_->Login();
    Advance(1.5);
    EXPECT_EQ(answers_.size(), 3u) << "initialised comes once";
    // The next login starts at 1.75, after 14 frames, and so is answered at 3.25. It is accepted
    // because the earlier one has been answered.
    EXPECT_EQ(answers_.back(), std::string(c.answer) + " at 3.250000");
}

INSTANTIATE_TEST_SUITE_P(
    Outcomes, StandInLogin,
    ::testing::Values(
        LoginCase{"Default", "", "login succeeded", "desktop channel: the player logged in"},
        LoginCase{"Succeed", "succeed", "login succeeded", "the player logged in"},
        LoginCase{"Fail", "fail", "login failed", "desktop channel: the login failed"},
        LoginCase{"Cancel", "cancel", "login failed", "the player cancelled the login"}),
    [](const ::testing::TestParamInfo<LoginCase>& info) { return std::string(info.param.name); });

TEST_F(StandIn, AdvertisementsAreReadyAfterLoadingAndAgainAfterEachShowing) {
    Install("");
    // Loading takes 3 s: 23 frames are one too few, and the 24th makes both kinds ready.
    Advance(3.0 - kFrame);
    EXPECT_FALSE(sdk_->InterstitialReady());
    EXPECT_FALSE(sdk_->RewardedVideoReady());
    Frame();
    EXPECT_TRUE(sdk_->InterstitialReady());
    EXPECT_TRUE(sdk_->RewardedVideoReady());

    sdk_->ShowInterstitial();
    EXPECT_FALSE(sdk_->InterstitialReady());
    // Showing uses up the loaded advertisement at once, so a second request in the same frame
    // finds nothing and is only logged.
    sdk_->ShowInterstitial();
    EXPECT_TRUE(log_.Contains("desktop channel: no interstitial is ready: nothing shown"));
    Frame();
    Tap(bridge::DesktopOverlays::kCloseInterstitial);

    sdk_->ShowRewardedVideo();
    // The video starts at 3.375, after 24 frames of loading, one more frame and the two of the
    // tap. Its 5 s end at 8.375.
    Advance(5.0 - kFrame);
    EXPECT_TRUE(answers_.empty());
    EXPECT_FALSE(sdk_->RewardedVideoReady()) << "not ready while one plays";
    Frame();
    EXPECT_EQ(answers_, Strings{"video 1 at 8.375000"});
    Advance(3.0);
    EXPECT_TRUE(sdk_->RewardedVideoReady());
    EXPECT_TRUE(sdk_->InterstitialReady());
}

TEST_F(StandIn, SettingsCanTakeTheAdvertisementsAway) {
    Install("[sdk]\ninterstitial_ready = false\nvideo_ready = false");
    // Ten times the normal loading time, so the advertisements are withheld and not merely late.
    Advance(30.0);
    EXPECT_FALSE(sdk_->InterstitialReady());
    EXPECT_FALSE(sdk_->RewardedVideoReady());
    // A video that never started must not produce a result either, neither watched nor closed.
    sdk_->ShowRewardedVideo();
    Advance(10.0);
    EXPECT_TRUE(answers_.empty());
}

TEST(StandInSettings, BadValuesAreRefusedNamingTheKey) {
    struct Case {
        const char* text;
        const char* message;
    };
    // The first case fixes the whole message for an unknown word. The others have a value of the
    // wrong type, for which naming the key is enough.
    for (const Case& c : {
             Case{
                 "sdk.login = \"maybe\"",
                 "test.toml: sdk.login must be \"succeed\", \"fail\" or \"cancel\", not \"maybe\""},
             Case{"sdk.video_ready = \"yes\"", "sdk.video_ready"},
             Case{"sdk.login = true", "sdk.login"},
         }) {
        // Parsing stands outside the try block, so a text that does not parse fails the test
        // instead of passing as a refused value.
        engine::Settings settings = engine::Settings::Parse(c.text, "test.toml");
        try {
            DesktopChannel::Options::FromSettings(settings);
            // Reached only when nothing was thrown, which means the bad value was accepted.
            ADD_FAILURE() << c.text << " was accepted";
        } catch (const engine::SettingsError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

TEST(StandInInstall, OneBridgePerEngine) {
    test::TestEngine engine;
    bridge::InstallDesktopBridge(*engine, engine::Settings{});
    EXPECT_THROW(bridge::InstallDesktopBridge(*engine, engine::Settings{}), std::logic_error);
}

// ---- what the player sees, in a window and headless alike ----

class StandInOverlays : public StandIn {
protected:
    // The game button is as large as the whole 1080 by 1920 canvas, so a click that an overlay
    // lets through raises gameClicks_.
    StandInOverlays() {
        // The game's own canvas with a button where the overlays' middle is.
        engine::SceneObject& canvas = engine_.World().CreateObject("GameCanvas");
        canvas.AddComponent<engine::Canvas>();
        engine::SceneObject& play = engine_.World().CreateObject("Play", &canvas.GetTransform());
        play.AddComponent<engine::RectNode>().SetSizeDelta({1080.0f, 1920.0f});
        play.AddComponent<engine::Image>();
        play.AddComponent<engine::Button>().AddClickListener([this] { ++gameClicks_; });
        Install("");
    }
    int gameClicks_ = 0;
};

TEST_F(StandInOverlays, TheBannerIsAStripAtTheBottomOnACanvasAboveTheGameKeptAcrossScenes) {
    // The scene is empty, so after loading it only objects that are kept across scenes remain.
    engine_.World().RegisterScene(1, "Game", [](engine::World&) {});
    sdk_->ShowBanner("0");
    // Asking twice must not stack two banners: the single HideBanner below has to remove all there
    // is.
    sdk_->ShowBanner("0");
    engine::SceneObject* banner = FindUi("SdkBanner");
    ASSERT_NE(banner, nullptr);
    engine::RectNode* strip = banner->GetComponent<engine::RectNode>();
    engine::Canvas* canvas = strip->GetCanvas();
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->Object().Name(), bridge::DesktopOverlays::kCanvasName);
    EXPECT_GT(canvas->SortOrder(), 0);
    const engine::Rect rect = strip->WorldRect();
    EXPECT_EQ(rect.min, (engine::Vec2{0.0f, 0.0f}));
    EXPECT_EQ(rect.Width(), 1080.0f);
    EXPECT_GT(rect.Height(), 0.0f);
    EXPECT_LT(rect.Height(), 300.0f);

    engine_.World().LoadScene(1);
    Frame();
    // The pointer is compared, so the banner must be the same object and not one made again after
    // the scene change.
    EXPECT_EQ(FindUi("SdkBanner"), banner);
    EXPECT_EQ(FindUi("GameCanvas"), nullptr);

    sdk_->HideBanner();
    Frame();
    EXPECT_EQ(FindUi("SdkBanner"), nullptr);
    EXPECT_TRUE(log_.Contains("desktop channel: banner shown (\"0\")"));
}

TEST_F(StandInOverlays, WhileTheBannerShowsTheGameLaysOutAboveIt) {
    engine::SceneObject& back = engine_.World().CreateObject("Back");
    back.AddComponent<engine::Canvas>();
    engine::SceneObject& button = engine_.World().CreateObject("BackButton", &back.GetTransform());
    auto& rect = button.AddComponent<engine::RectNode>();
    // Anchored and pivoted at the bottom edge, the button's lower side lies 20 units above the
    // usable area. The banner has to raise that area, or it would cover the button.
    rect.SetAnchors({0.5f, 0.0f}, {0.5f, 0.0f});
    rect.SetPivot({0.5f, 0.0f});
    rect.SetAnchoredPosition({0.0f, 20.0f});
    button.AddComponent<engine::Image>();
    int backClicks = 0;
    button.AddComponent<engine::Button>().AddClickListener([&] { ++backClicks; });

    sdk_->ShowBanner("0");
    // Checked before any frame runs: the safe area changes within ShowBanner itself, and
    // HideBanner gives it back just as directly.
    EXPECT_EQ(events_->SafeAreaBottom(), bridge::DesktopOverlays::kBannerHeight);
    EXPECT_GT(rect.WorldRect().min.y, bridge::DesktopOverlays::kBannerHeight);
    Frame();
    Tap("BackButton");
    EXPECT_EQ(backClicks, 1);
    EXPECT_FALSE(log_.Contains("is covered by"));

    sdk_->HideBanner();
    EXPECT_EQ(rect.WorldRect().min.y, 20.0f);
}

TEST_F(StandInOverlays, TheInterstitialCoversTheGameUntilClosed) {
    Advance(3.0);
    ASSERT_TRUE(sdk_->InterstitialReady());
    sdk_->ShowInterstitial();
    Frame();
    EXPECT_EQ(TextsUnder("SdkInterstitial"),
              (Strings{"插屏广告", "这里是渠道的插屏广告位", "关闭"}));

    Tap("Play");  // the game's button is under the overlay
    // Pressed near a corner, away from the overlay's texts, to show that the whole screen is
    // blocked and that the game's own input does not see the press.
    Pointer(engine::InputEvent::Type::PointerDown, engine::Vec2{100.0f, 1800.0f});
    EXPECT_FALSE(engine_->GetInput().GetPointerDown()) << "the overlay takes every press";
    Pointer(engine::InputEvent::Type::PointerUp);
    EXPECT_EQ(gameClicks_, 0);

    Tap(bridge::DesktopOverlays::kCloseInterstitial);
    Frame();
    EXPECT_EQ(FindUi("SdkInterstitial"), nullptr);
    // Closing does not give the advertisement back; it has to load for 3 s again.
    EXPECT_FALSE(sdk_->InterstitialReady());
    Tap("Play");
    EXPECT_EQ(gameClicks_, 1);
    Advance(3.0);
    EXPECT_TRUE(sdk_->InterstitialReady()) << "loaded again after the showing";
}

TEST_F(StandInOverlays, TheRewardedVideoCountsDownAndAnswersByHowItEnded) {
    Advance(3.0);
    sdk_->ShowRewardedVideo();
    Frame();
    // The time left is rounded up: after one frame 4.875 s show as 5, and 2 s later 2.875 s show
    // as 3.
    EXPECT_EQ(TextsUnder("SdkRewardedVideo")[1], "剩余 5 秒");
    Advance(2.0);
    EXPECT_EQ(TextsUnder("SdkRewardedVideo")[1], "剩余 3 秒");
    Tap(bridge::DesktopOverlays::kCloseVideo);
    // The answer comes in the frame of the release, 5.375, and not in that of the press.
    EXPECT_EQ(answers_, Strings{"video 0 at 5.375000"}) << "closed early";
    Frame();
    EXPECT_EQ(FindUi("SdkRewardedVideo"), nullptr);

    Advance(3.0);
    ASSERT_TRUE(sdk_->RewardedVideoReady());
    sdk_->ShowRewardedVideo();
    Advance(5.0);
    // Loading began again when the first video closed. The second starts at 8.5 and, left alone
    // for its 5 s, answers 1 at 13.5.
    EXPECT_EQ(answers_.back(), "video 1 at 13.500000") << "watched to the end";
    EXPECT_TRUE(log_.Contains("desktop channel: rewarded video closed early"));
    Frame();
    EXPECT_EQ(FindUi("SdkRewardedVideo"), nullptr);
}

TEST_F(StandInOverlays, TheExitIsConfirmedOrCancelledByThePlayer) {
    sdk_->Exit();
    // A second request while the question is open adds no second one, since one cancel below
    // clears the screen.
    sdk_->Exit();
    Frame();
    EXPECT_EQ(TextsUnder("SdkExitConfirmation"), (Strings{"确定退出游戏吗？", "确定", "取消"}));
    Tap(bridge::DesktopOverlays::kCancelExit);
    Frame();
    EXPECT_EQ(FindUi("SdkExitConfirmation"), nullptr);
    EXPECT_FALSE(engine_->GetApplication().QuitRequested());

    // The confirmation stays on top of an advertisement shown after it.
    sdk_->Exit();
    sdk_->ShowSplash();
    Frame();
    // The tap only lands if the confirmation lies above the splash that was requested after it.
    Tap(bridge::DesktopOverlays::kConfirmExit);
    EXPECT_TRUE(engine_->GetApplication().QuitRequested());
    EXPECT_TRUE(log_.Contains("desktop channel: exit cancelled"));
    EXPECT_TRUE(log_.Contains("desktop channel: exit confirmed: quitting"));
}

TEST_F(StandInOverlays, TheSplashEndsByItselfOrWhenSkipped) {
    sdk_->ShowSplash();
    Frame();
    EXPECT_EQ(TextsUnder("SdkSplash"), (Strings{"开屏广告", "桌面渠道", "跳过"}));
    // With the frame above this makes 23 frames, 2.875 s, so the splash must still be there. One
    // more frame reaches its 3 s, and another lets it disappear.
    Advance(3.0 - 2 * kFrame);
    EXPECT_NE(FindUi("SdkSplash"), nullptr);
    Frame();
    Frame();
    EXPECT_EQ(FindUi("SdkSplash"), nullptr);

    sdk_->ShowSplash();
    Frame();
    // Skipped within half a second, far too early for the splash to have ended by itself.
    Tap(bridge::DesktopOverlays::kSkipSplash);
    Frame();
    EXPECT_EQ(FindUi("SdkSplash"), nullptr);
}

TEST_F(StandInOverlays, TheLoginShowsANoticeThatGoesAfterTheAnswer) {
    sdk_->Login();
    Frame();
    EXPECT_EQ(TextsUnder("SdkNotice"), Strings{"正在登录…"});
    // The login is answered at 1.5 s and the clock now stands at 1.625, so the notice already
    // shows the result. It has to vanish within the next 1.5 s.
    Advance(1.5);
    EXPECT_EQ(TextsUnder("SdkNotice"), Strings{"登录成功"});
    Advance(1.5);
    EXPECT_EQ(FindUi("SdkNotice"), nullptr);
}

}  // namespace
