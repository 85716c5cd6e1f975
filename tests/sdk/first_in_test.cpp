/*
 * Launches the start-up component in a headless engine and checks what it asks of the bridge, what
 * it logs and how long its object lives. Most tests use a fake channel: the fixture registers two
 * scenes, Launch() loads the first, answers posted to the channel arrive in a following frame, and
 * the requests the channel recorded are compared. The last test swaps the fake for the desktop
 * bridge, so there the log is the evidence instead of a request list.
 */
#include "sdk/first_in.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bridge/desktop_channel.h"
#include "engine/app/settings.h"
#include "engine/scene/world.h"
#include "tests/sdk/sdk_fixture.h"

namespace {

using bridge::Callback;
using Strings = std::vector<std::string>;

class FirstInTest : public test::SdkTest {
protected:
    FirstInTest() {
        engine::World& world = engine_.World();
        world.RegisterScene(0, "Start", [](engine::World& w) {
            w.CreateObject("FirstIn").AddComponent<FirstIn>();
        });
        // This scene creates no FirstIn of its own, so one found after the change must have been
        // carried over from the first scene.
        world.RegisterScene(1, "Game", [](engine::World& w) { w.CreateObject("GameController"); });
    }
    /// Loads the first scene, as the launch does.
    void Launch() {
        engine_.World().LoadScene(0);
        engine_.Frames(1);
    }
};

TEST_F(FirstInTest, AFirstLaunchAsksForLoginOnceAndForTheBannerTwoScaledSecondsLater) {
    // A scale other than 1 tells the two clocks apart: counted in real time, the banner would
    // still be missing after the 1.1 s this test waits for it.
    engine_->GetTime().SetTimeScale(2.0f);
    Launch();
    EXPECT_EQ(channel_.requests, Strings{"login"});
    EXPECT_TRUE(bridge_.LoginShown());

    // The start-up object and its banner request survive the change to the game scene.
    Run(0.5);
    engine_.World().LoadScene(1);
    Run(0.4);  // 1.8 s of scaled time
    EXPECT_EQ(channel_.requests, Strings{"login"});
    // 0.5 + 0.4 + 0.2 s of real time at scale 2 is 2.2 scaled seconds, just past the two-second
    // wait.
    Run(0.2);
    EXPECT_EQ(channel_.requests, (Strings{"login", "banner 0"}));
    EXPECT_NE(engine_.World().Find("FirstIn"), nullptr);
    EXPECT_NE(engine_.World().Find("SDKManager"), nullptr);
    EXPECT_NE(engine_.World().Find("GameController"), nullptr);
    Run(5.0);
    EXPECT_EQ(channel_.requests.size(), 2u);
}

TEST_F(FirstInTest, WhenLoggedInNothingIsAskedAndTheObjectStaysWithItsScene) {
    // Must come before Launch(), because the login is asked for during the launch itself.
    bridge_.SetLoggedIn(true);
    Launch();
    Run(3.0);
    EXPECT_TRUE(channel_.requests.empty());
    EXPECT_FALSE(bridge_.LoginShown());
    engine_.World().LoadScene(1);
    engine_.Frames(1);
    EXPECT_EQ(engine_.World().Find("FirstIn"), nullptr);

    // Its handlers stay set on the bridge.
    channel_.answers.Post(Callback::Initialised);
    engine_.Frames(1);
    EXPECT_TRUE(log_.Contains("初始化成功，登录游戏"));
}

TEST_F(FirstInTest, TheHandlersWriteTheirLines) {
    struct Case {
        Callback answer;
        const char* line;
        engine::LogKind kind;
    };
    Launch();
    // The successful login comes last so that LoggedIn() can be checked after the loop; the
    // failure before it must not stop it from counting.
    for (const Case& c :
         {Case{Callback::Initialised, "初始化成功，登录游戏", engine::LogKind::Info},
          Case{Callback::InitialisationFailed, "SDK初始化失败！", engine::LogKind::Info},
          Case{Callback::LoginFailed, "登录失败！", engine::LogKind::Error},
          Case{Callback::LoginSucceeded, "登录成功,进入游戏...", engine::LogKind::Info}}) {
        channel_.answers.Post(c.answer);
        engine_.Frames(1);
        bool found = false;
        for (const engine::LogLine& line : log_.Lines()) {
            // Text and kind have to match on the same line. The search covers the whole log, which
            // works because the four messages differ.
            found = found || (line.message == c.line && line.kind == c.kind);
        }
        EXPECT_TRUE(found) << c.line;
    }
    EXPECT_TRUE(bridge_.LoggedIn());
}

TEST_F(FirstInTest, AFailedLoginIsRetriedOnTheNextReturnUntilItSucceeds) {
    SDKManager::Instance(engine_.World()).SetAdPacing(AdPacing::XiaoMi);
    // Ready from the start, so the final count of one interstitial shows that the first return,
    // with a login still owed, gave none.
    channel_.interstitialReady = true;
    Launch();
    channel_.answers.Post(Callback::LoginFailed);
    Run(3.0);
    ReturnToForeground();
    // The retry waits 2.5 s after the return, so 2.6 s is just enough: one login from the launch
    // and one from the retry.
    Run(2.6);
    EXPECT_EQ(channel_.Count("login"), 2);

    channel_.answers.Post(Callback::LoginSucceeded);
    engine_.Frames(1);
    ReturnToForeground();
    Run(3.0);
    EXPECT_EQ(channel_.Count("login"), 2);
    EXPECT_EQ(channel_.Count("interstitial"), 1);
}

}  // namespace

// The whole chain as a headless run has it: the desktop stand-in answers through the bridge.
TEST(FirstInWithStandIn, AHeadlessLaunchLogsInOrRetriesAfterAFailure) {
    for (const char* outcome : {"succeed", "fail"}) {
        test::TestEngine engine;
        test::LogCapture log(engine->GetLog());
        bridge::SdkBridge& sdk = bridge::InstallDesktopBridge(
            *engine,
            engine::Settings::Parse(std::string("sdk.login = \"") + outcome + "\"", "test.toml"));
        engine.World().RegisterScene(0, "Start", [](engine::World& w) {
            w.CreateObject("FirstIn").AddComponent<FirstIn>();
        });
        engine.World().LoadScene(0);
        // Long enough for the banner, which is due two seconds after the launch.
        engine.Frames(150);  // 2.5 s
        EXPECT_TRUE(log.Contains("初始化成功，登录游戏")) << outcome;
        EXPECT_TRUE(log.Contains("sdk request: show banner \"0\"")) << outcome;
        if (std::string(outcome) == "succeed") {
            EXPECT_TRUE(log.Contains("登录成功,进入游戏..."));
            EXPECT_TRUE(sdk.LoggedIn());
            continue;
        }
        EXPECT_TRUE(log.Contains("登录失败！"));
        engine::FrameInput pause;
        pause.pause = true;
        // Pause and resume go in as two separate frames, as when the app leaves the foreground and
        // comes back.
        engine.Frame(pause);
        engine::FrameInput resume;
        resume.resume = true;
        engine.Frame(resume);
        // 160 frames of 1/60 s are about 2.67 s, past the 2.5 s retry delay.
        engine.Frames(160);
        int logins = 0;
        for (const engine::LogLine& line : log.Lines()) {
            logins += line.message == "sdk request: login" ? 1 : 0;
        }
        EXPECT_EQ(logins, 2);
        EXPECT_FALSE(sdk.LoggedIn());
    }
}
