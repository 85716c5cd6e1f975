/*
 * Tests the bridge between game and SDK with a channel that records requests and answers only when
 * told to. Requests go straight through the bridge to the channel and into the log. Answers travel
 * the other way: they are posted to a queue, possibly from another thread, and reach their
 * handlers when the engine runs a frame. A test therefore sets its handlers, posts answers and
 * then runs frames before it looks at the results. The last test covers a bridge that is made on
 * first use without an installed channel.
 */
#include "bridge/sdk_bridge.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/app/engine_system.h"
#include "tests/bridge/fake_channel.h"
#include "tests/support/test_engine.h"

namespace {

using bridge::Callback;
using bridge::SdkBridge;
using Strings = std::vector<std::string>;

class SdkBridgeTest : public ::testing::Test {
protected:
    test::TestEngine engine_;
    test::LogCapture log_{engine_->GetLog()};
    // The order of these members matters: the log and the channel need the engine, and the fake
    // bridge must be installed before SdkBridge::Of is called, which would otherwise make a bridge
    // with the null channel.
    test::FakeChannel& channel_ = test::InstallFakeBridge(*engine_);
    SdkBridge& bridge_ = SdkBridge::Of(*engine_);
};

TEST_F(SdkBridgeTest, AnswersFromAnotherThreadArriveOnTheMainThreadAtTheNextFrame) {
    const std::thread::id mainThread = std::this_thread::get_id();
    std::vector<std::thread::id> calledOn;
    Strings results;
    bridge_.SetOnLoginSucceeded([&] { calledOn.push_back(std::this_thread::get_id()); });
    bridge_.SetOnRewardedVideoResult([&](const std::string& result) {
        calledOn.push_back(std::this_thread::get_id());
        results.push_back(result);
    });

    std::thread channelThread([this] {
        channel_.answers.Post(Callback::LoginSucceeded);
        channel_.answers.Post(Callback::RewardedVideoResult, "1");
    });
    // Joined before anything is checked, so both answers are certainly in the queue and the empty
    // list proves that posting alone calls no handler.
    channelThread.join();
    EXPECT_TRUE(calledOn.empty()) << "nothing is delivered between frames";
    EXPECT_FALSE(bridge_.LoggedIn());

    engine_.Frames(1);
    // Both handlers run on the thread that runs the frame, and both answers arrive in the same
    // frame.
    EXPECT_EQ(calledOn, (std::vector<std::thread::id>{mainThread, mainThread}));
    EXPECT_EQ(results, Strings{"1"});
    EXPECT_TRUE(bridge_.LoggedIn());
    EXPECT_TRUE(log_.Contains("sdk answer: rewarded video result \"1\""));

    engine_.Frames(1);
    EXPECT_EQ(calledOn.size(), 2u) << "each answer is delivered once";
}

TEST_F(SdkBridgeTest, EachAnswerHasOneReplaceableSlot) {
    Strings journal;
    bridge_.SetOnLoginFailed([&] { journal.push_back("first"); });
    bridge_.SetOnLoginFailed([&] { journal.push_back("second"); });
    channel_.answers.Post(Callback::LoginFailed);
    engine_.Frames(1);
    EXPECT_EQ(journal, Strings{"second"});

    // An empty function clears the slot. An answer that then arrives is dropped with a log line
    // instead of calling nothing.
    bridge_.SetOnLoginFailed({});
    channel_.answers.Post(Callback::LoginFailed);
    engine_.Frames(1);
    EXPECT_EQ(journal, Strings{"second"});
    EXPECT_TRUE(log_.Contains("sdk answer dropped: no handler for login failed"));
}

TEST_F(SdkBridgeTest, TheLoggedInFlagIsSetRightAfterTheSuccessHandler) {
    // Starts as true so that the test fails if the handler is never called.
    bool loggedInDuringHandler = true;
    bridge_.SetOnLoginSucceeded([&] { loggedInDuringHandler = bridge_.LoggedIn(); });
    channel_.answers.Post(Callback::LoginSucceeded);
    engine_.Frames(1);
    EXPECT_FALSE(loggedInDuringHandler);
    EXPECT_TRUE(bridge_.LoggedIn());

    // A failure changes neither flag.
    bridge_.SetLoginShown(true);
    channel_.answers.Post(Callback::LoginFailed);
    engine_.Frames(1);
    EXPECT_TRUE(bridge_.LoggedIn());
    EXPECT_TRUE(bridge_.LoginShown());
}

TEST_F(SdkBridgeTest, AHandlerMayReplaceItsSlotAndRequestAgain) {
    // The rewarded video handler of a game sets the next handler and asks for the next video.
    Strings journal;
    bridge_.SetOnRewardedVideoResult([&](const std::string& result) {
        journal.push_back("first " + result);
        // The handler replaces itself while it is running and goes on using its captures
        // afterwards, so the bridge must keep the running function alive until it returns.
        bridge_.SetOnRewardedVideoResult(
            [&](const std::string& next) { journal.push_back("second " + next); });
        bridge_.ShowRewardedVideo();
        channel_.answers.Post(Callback::RewardedVideoResult, "0");
    });
    channel_.answers.Post(Callback::RewardedVideoResult, "1");
    engine_.Frames(1);
    // Delivery handles only what was queued before it began. Without that, a handler that posts
    // its next answer at once could keep a single frame busy for ever.
    EXPECT_EQ(journal, Strings{"first 1"}) << "an answer posted during delivery waits a frame";
    EXPECT_EQ(channel_.requests, Strings{"video"});
    engine_.Frames(1);
    EXPECT_EQ(journal, (Strings{"first 1", "second 0"}));
}

TEST_F(SdkBridgeTest, RequestsReachTheChannelAndAreLogged) {
    // One advertisement is ready and the other is not, so both wordings of the readiness line
    // appear in the log.
    channel_.interstitialReady = true;
    bridge_.Login();
    bridge_.ShowBanner("0");
    bridge_.HideBanner();
    EXPECT_TRUE(bridge_.InterstitialReady());
    bridge_.ShowInterstitial();
    EXPECT_FALSE(bridge_.RewardedVideoReady());
    bridge_.ShowRewardedVideo();
    bridge_.ShowSplash();
    bridge_.QueryGameData("http://example.invalid/data");
    bridge_.Exit();
    // The two readiness questions are missing here because the fake channel returns its flags
    // without recording anything; only the log shows that they were asked.
    EXPECT_EQ(channel_.requests,
              (Strings{"login", "banner 0", "hide banner", "interstitial", "video", "splash",
                       "query http://example.invalid/data", "exit"}));
    for (const char* line :
         {"sdk request: login", "sdk request: show banner \"0\"", "sdk request: hide banner",
          "sdk request: interstitial ready? yes", "sdk request: show interstitial",
          "sdk request: rewarded video ready? no", "sdk request: show rewarded video",
          "sdk request: show splash", "sdk request: exit",
          "sdk request: query game data \"http://example.invalid/data\""}) {
        EXPECT_TRUE(log_.Contains(line)) << line;
    }
}

// Made on first use from inside another system's hook (a button click handled by the UI, say).
class FirstUseInBeginFrame : public engine::EngineSystem {
public:
    explicit FirstUseInBeginFrame(engine::Engine& engine) : engine_(engine) {}
    void BeginFrame() override {
        // Runs the first use once only. SdkBridge::Of adds a system here while the engine is still
        // going through its list and calling BeginFrame.
        if (!made) {
            made = &SdkBridge::Of(engine_);
            made->SetOnInitialised([this] { ++initialised; });
        }
    }
    engine::Engine& engine_;
    SdkBridge* made = nullptr;
    int initialised = 0;
};

TEST(SdkBridgeFirstUse, WithoutAnInstalledChannelOneWithTheNullChannelIsMadeOnce) {
    test::TestEngine engine;
    test::LogCapture log(engine->GetLog());
    // Two systems fill the list's storage: the bridge moves it while the first one's hook runs,
    // and the second one is still to be called.
    auto& user = engine->AddSystem(std::make_unique<FirstUseInBeginFrame>(*engine));
    engine->AddSystem(std::make_unique<engine::EngineSystem>());
    engine.Frames(2);
    ASSERT_NE(user.made, nullptr);
    // A later call has to find the bridge made during the frame and not make another one.
    EXPECT_EQ(&SdkBridge::Of(*engine), user.made);
    EXPECT_TRUE(log.Contains("sdk: no channel was installed"));

    SdkBridge& made = *user.made;
    // Requests to the null channel are accepted without an error, but nothing may come back, not
    // even the initialised answer that has a handler waiting.
    made.Login();
    made.ShowInterstitial();
    EXPECT_FALSE(made.InterstitialReady());
    EXPECT_FALSE(made.RewardedVideoReady());
    // Several frames pass first, so an answer that was merely queued would have been delivered by
    // now.
    engine.Frames(3);
    EXPECT_EQ(user.initialised, 0) << "the null channel never answers";
    EXPECT_FALSE(made.LoggedIn());
}

}  // namespace
