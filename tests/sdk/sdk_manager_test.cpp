/*
 * Checks when the manager passes logins, advertisements and exits on to the channel, which records
 * them in the order they arrive. Manager() returns a started instance with a chosen pacing, and
 * the channel's ready flags decide what can be shown. Three clocks matter: interstitial requests
 * wait in real time, login retries in scaled time, and the splash rule reads a clock that moves
 * only through AdvanceClock() or clock_. A pause frame followed by a resume frame stands for a
 * return to the app.
 */
#include "sdk/sdk_manager.h"

#include <gtest/gtest.h>

#include <any>
#include <ostream>
#include <span>
#include <string>
#include <vector>

#include "diagnostics/log.h"
#include "engine/scene/world.h"
#include "sdk/client_event_manager.h"
#include "tests/sdk/sdk_fixture.h"

namespace {

using Strings = std::vector<std::string>;
using test::SdkTest;

TEST_F(SdkTest, TheInstanceIsOneObjectKeptAcrossScenesAndRemadeOnceDestroyed) {
    engine::World& world = engine_.World();
    world.RegisterScene(1, "Game", [](engine::World&) {});
    SDKManager& manager = SDKManager::Instance(world);
    EXPECT_EQ(&SDKManager::Instance(world), &manager);
    engine::SceneObject* object = world.Find("SDKManager");
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->GetComponent<SDKManager>(), &manager);

    world.LoadScene(1);
    engine_.Frames(1);
    EXPECT_EQ(world.Find("SDKManager"), object);

    // The object is looked up again after a frame, which gives the destruction time to take
    // effect; the next Instance() call then has to build a new one.
    world.Destroy(*object);
    engine_.Frames(1);
    EXPECT_EQ(world.Find("SDKManager"), nullptr);
    SDKManager::Instance(world);
    EXPECT_NE(world.Find("SDKManager"), nullptr);
}

TEST_F(SdkTest, LoginAsksTheBridgeOnlyWhenNotLoggedIn) {
    SDKManager& manager = Manager(AdPacing::XiaoMi);
    bridge_.SetLoggedIn(true);
    manager.Login();
    EXPECT_TRUE(channel_.requests.empty());
    EXPECT_TRUE(log_.Contains("玩家已经登录"));

    bridge_.SetLoggedIn(false);
    manager.Login();
    EXPECT_EQ(channel_.requests, Strings{"login"});
}

class IntersBurst : public SdkTest, public ::testing::WithParamInterface<float> {};

TEST_P(IntersBurst, GivesOneInterstitialOneRealSecondAfterTheLastRequest) {
    SDKManager& manager = Manager(AdPacing::XiaoMi);
    // Both scales would expose a wait in scaled time: at 1.3 the 0.98 s below would count as 1.27
    // s and fire too early, and at 0 the wait would never end.
    engine_->GetTime().SetTimeScale(GetParam());
    channel_.interstitialReady = true;
    // No multiple of 0.07 falls on exactly one second: 14 frames make 0.98 s and 15 make 1.05 s,
    // so rounding can't decide the result.
    constexpr double kFrame = 0.07;

    manager.ShowInters();
    for (int i = 0; i < 9; ++i) {  // 0.63 s
        Frame(kFrame);
    }
    EXPECT_EQ(channel_.Count("interstitial"), 0);
    manager.ShowInters();
    for (int i = 0; i < 14; ++i) {  // 0.98 s after the second request
        Frame(kFrame);
    }
    // 1.61 s have passed since the first request, so a count of zero shows that the second one
    // restarted the wait.
    EXPECT_EQ(channel_.Count("interstitial"), 0);
    Frame(kFrame);  // 1.05 s
    EXPECT_EQ(channel_.Count("interstitial"), 1);
    Run(3.0);
    EXPECT_EQ(channel_.Count("interstitial"), 1);
}

INSTANTIATE_TEST_SUITE_P(TimeScales, IntersBurst, ::testing::Values(1.3f, 0.0f));

TEST_F(SdkTest, APendingInterstitialThatIsNotReadyIsDropped) {
    SDKManager& manager = Manager(AdPacing::XiaoMi);
    manager.ShowInters();
    Run(1.1);
    // Readiness is looked at when the wait ends, after one second. Becoming ready later doesn't
    // revive the request.
    channel_.interstitialReady = true;
    Run(2.0);
    EXPECT_EQ(channel_.Count("interstitial"), 0);
}

// Listens for ReturnGame as the game's panels do.
class ReturnGameCounter : public Corvel::IClientEventListener {
public:
    ReturnGameCounter() {
        Corvel::EventManager::Instance().RegisterClientEventListener(
            Corvel::ClientEventType::ReturnGame, *this);
    }
    // The bus outlives this object and was given a reference to it, so the registration has to end
    // here or a later event would reach a destroyed listener.
    ~ReturnGameCounter() override {
        Corvel::EventManager::Instance().UnRegisterClientEventListener(
            Corvel::ClientEventType::ReturnGame, *this);
    }
    void OnClientEventHandler(Corvel::ClientEventType, std::span<const std::any>) override {
        ++count;
    }
    int count = 0;
};

TEST_F(SdkTest, ARewardedVideoIsAnnouncedOnTheBusAndAskedForOnlyWhenReady) {
    SDKManager& manager = Manager(AdPacing::XiaoMi);
    ReturnGameCounter returns;
    // With no video ready, nothing is announced either, so listeners don't react to a video that
    // won't play.
    manager.ShowReward();
    EXPECT_EQ(returns.count, 0);
    EXPECT_TRUE(channel_.requests.empty());

    channel_.videoReady = true;
    EXPECT_TRUE(manager.IsVideoFlag());
    manager.ShowReward();
    EXPECT_EQ(returns.count, 1);
    EXPECT_EQ(channel_.requests, Strings{"video"});
}

TEST_F(SdkTest, TheRewardCallbackReplacesThePreviousHandler) {
    // Sends the static log functions to this engine's log. SetRewardCallback() is called here
    // before a manager exists, and its message could not be checked otherwise.
    auto binding = Utility::Log::Bind(engine_->GetLog());
    SDKManager::SetRewardCallback([](const std::string&) {});
    EXPECT_TRUE(log_.Contains("SetRewardCallback: there is no SDKManager yet"));

    Manager(AdPacing::XiaoMi);
    Strings results;
    SDKManager::SetRewardCallback([&](const std::string& r) { results.push_back("old " + r); });
    SDKManager::SetRewardCallback([&](const std::string& r) { results.push_back("new " + r); });
    channel_.answers.Post(bridge::Callback::RewardedVideoResult, "1");
    engine_.Frames(1);
    EXPECT_EQ(results, Strings{"new 1"});
}

TEST_F(SdkTest, XiaomiReturnsShowAnInterstitialExceptTheFirstAfterARewardedVideo) {
    SDKManager& manager = Manager(AdPacing::XiaoMi);
    ReturnToForeground();
    EXPECT_EQ(channel_.Count("interstitial"), 0) << "none is ready";
    channel_.interstitialReady = true;
    // Two returns in a row give two interstitials: this pacing sets no minimum time between them.
    ReturnToForeground();
    ReturnToForeground();
    EXPECT_EQ(channel_.Count("interstitial"), 2);

    channel_.videoReady = true;
    manager.ShowReward();
    // An interstitial is ready here, so the missing one is due to the video alone. The exception
    // is used up by this return, and the next shows one again.
    ReturnToForeground();  // back from the video
    EXPECT_EQ(channel_.Count("interstitial"), 2);
    ReturnToForeground();
    EXPECT_EQ(channel_.Count("interstitial"), 3);
    EXPECT_EQ(channel_.Count("splash"), 0);
}

TEST_F(SdkTest, OppoAndVivoReturnsShowTheSplashAtMostEveryTenSeconds) {
    SDKManager& manager = Manager(AdPacing::OppoVivo);
    // Ready from the start, so the silent first return isn't caused by a lack of advertisements.
    channel_.interstitialReady = true;
    ReturnToForeground();
    EXPECT_TRUE(channel_.requests.empty()) << "the first return shows nothing";
    ReturnToForeground();
    EXPECT_EQ(channel_.requests, Strings{"splash"});

    AdvanceClock(5);
    ReturnToForeground();
    EXPECT_EQ(channel_.requests, (Strings{"splash", "interstitial"})) << "5 s after a splash";
    AdvanceClock(4);
    channel_.interstitialReady = false;
    ReturnToForeground();
    EXPECT_EQ(channel_.requests.size(), 2u) << "9 s after, and no interstitial is ready";
    // Exactly ten seconds since the splash is already enough for the next one.
    AdvanceClock(1);
    ReturnToForeground();
    EXPECT_EQ(channel_.requests, (Strings{"splash", "interstitial", "splash"}))
        << "the interstitial in between did not restart the ten seconds";

    channel_.videoReady = true;
    manager.ShowReward();
    // Makes a splash due, so its absence on the next return comes from the video. The skipped
    // return doesn't restart the window, and the one after it shows the splash.
    AdvanceClock(20);
    ReturnToForeground();  // back from the video
    EXPECT_EQ(channel_.Count("splash"), 2);
    ReturnToForeground();
    EXPECT_EQ(channel_.Count("splash"), 3);
}

TEST_F(SdkTest, TheSplashWindowCountsWholeSecondsAndAClockSetBack) {
    Manager(AdPacing::OppoVivo);
    // Later readings count from this first call. The clock then stands at +9.999 s, -0.501 s and
    // -3.501 s from it, which read as 9, 0 and -3.
    EXPECT_EQ(TimerTool::GetSpawn(), 0) << "an unset time is now";
    clock_ += std::chrono::milliseconds(9999);
    EXPECT_EQ(TimerTool::GetSpawn(), 9);
    clock_ -= std::chrono::milliseconds(10500);
    EXPECT_EQ(TimerTool::GetSpawn(), 0) << "-0.5 s truncates towards zero";
    clock_ -= std::chrono::seconds(3);
    EXPECT_EQ(TimerTool::GetSpawn(), -3);
}

TEST_F(SdkTest, OtherBuildsShowNothingOnReturn) {
    Manager(AdPacing::None);
    channel_.interstitialReady = true;
    // Three returns, because one pacing stays silent on the first and a single return would not
    // tell it from this one.
    for (int i = 0; i < 3; ++i) {
        ReturnToForeground();
    }
    EXPECT_TRUE(channel_.requests.empty());
}

TEST_F(SdkTest, AnOwedLoginIsAskedForAgainTwoAndAHalfScaledSecondsAfterAReturn) {
    Manager(AdPacing::XiaoMi);
    channel_.interstitialReady = true;
    // A login that was shown while the player is not logged in counts as owed.
    bridge_.SetLoginShown(true);  // asked at start-up, and it failed

    ReturnToForeground();
    Run(1.0);
    ReturnToForeground();  // replaces the waiting request
    // This is 3.4 s after the first return, so its request would have gone out by now had the
    // second return not replaced it.
    Run(2.4);
    EXPECT_TRUE(channel_.requests.empty()) << "no advertisement while a login is owed";
    Run(0.2);
    EXPECT_EQ(channel_.requests, Strings{"login"});
    EXPECT_TRUE(bridge_.LoginShown());
    // The retry isn't repeated by itself; another return is needed.
    Run(3.0);
    EXPECT_EQ(channel_.requests, Strings{"login"});

    // Frozen scaled time holds the request back.
    engine_->GetTime().SetTimeScale(0.0f);
    ReturnToForeground();
    Run(5.0);
    EXPECT_EQ(channel_.Count("login"), 1);
    engine_->GetTime().SetTimeScale(1.0f);
    // The request held back during the freeze was not lost: its 2.5 s run once scaled time moves
    // again.
    Run(2.6);
    EXPECT_EQ(channel_.Count("login"), 2);

    // Once logged in, a return is an ordinary one.
    bridge_.SetLoggedIn(true);
    ReturnToForeground();
    // Leaves time for a late login request, which must not follow the interstitial.
    Run(3.0);
    EXPECT_EQ(channel_.requests, (Strings{"login", "login", "interstitial"}));
}

struct KeyCase {
    const char* name;
    std::vector<engine::Key> keys;
    float timeScale;
    int exits;
};

/// Failures and test lists show the case by its name.
void PrintTo(const KeyCase& c, std::ostream* out) {
    *out << c.name;
}

class BackKey : public SdkTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(BackKey, HandsTheExitToTheChannel) {
    Manager(AdPacing::XiaoMi);
    engine_->GetTime().SetTimeScale(GetParam().timeScale);
    engine::FrameInput input;
    // The keys all go into one frame's input, which is how two of them can be pressed at once.
    for (engine::Key key : GetParam().keys) {
        input.events.push_back({engine::InputEvent::Type::KeyDown, std::nullopt, 0, key});
    }
    engine_.Frame(input);
    engine_.Frames(2);  // a held key exits once
    EXPECT_EQ(channel_.Count("exit"), GetParam().exits);
}

// Two keys in one frame give two exits, since each key is handled for itself. A time scale of 0
// must not block the exit, and Space shows that other keys do nothing. The last argument turns the
// case name into the test name, so names must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Keys, BackKey,
    ::testing::Values(KeyCase{"Escape", {engine::Key::Escape}, 1.3f, 1},
                      KeyCase{"Home", {engine::Key::Home}, 1.3f, 1},
                      KeyCase{"EscapeAtTimeScale0", {engine::Key::Escape}, 0.0f, 1},
                      KeyCase{"BothInOneFrame", {engine::Key::Escape, engine::Key::Home}, 1.3f, 2},
                      KeyCase{"Space", {engine::Key::Space}, 1.3f, 0}),
    [](const ::testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

}  // namespace
