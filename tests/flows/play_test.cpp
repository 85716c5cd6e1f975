// A player's first sessions, through taps and presses only: menu, run, gems, crash, game over,
// replay, the double-gems video, and a restart that finds the progress again.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/scene/scene_object.h"
#include "game/game_controller.h"
#include "riding/autopilot.h"
#include "riding/player_controller.h"
#include "tests/flows/game_flow.h"
#include "tests/support/test_engine.h"

namespace {

using State = GameController::GameState;

/// 2.5 s of scaled time at time scale 1.3, in frames of 1/60 s, and a frame to spare.
constexpr int kFramesToGameOver = 117;

// Each test has its own temporary folder, and every game started in the test uses it, so a second
// Start finds what the first game stored. The tests read the game through GameController's
// statics, so they keep one game alive at a time.
class PlayTest : public ::testing::Test {
protected:
    // With the default options the tutorial is skipped and the start screen is tapped away, so the
    // game returned stands on the menu.
    std::unique_ptr<test::GameFlow> Start() {
        return std::make_unique<test::GameFlow>(test::GameFlow::Options{dir_.Path()});
    }
    test::TempDir dir_;
};

TEST_F(PlayTest, DrivingRaisesTheScoreAndAGemIsStoredInTheFrameItIsPickedUp) {
    auto game = Start();
    EXPECT_EQ(GameController::gameState, State::MENU);
    EXPECT_TRUE(game->Shown("MENU_CG"));
    EXPECT_EQ(game->Text("T_Gems_Menu"), "1000");

    game->Tap("ButtonRide");
    EXPECT_EQ(GameController::gameState, State::GAME);
    EXPECT_TRUE(game->Shown("GAME_CG"));
    EXPECT_FALSE(game->Shown("MENU_CG"));
    EXPECT_FLOAT_EQ(game->Engine().GetTime().TimeScale(), 1.3f);
    EXPECT_EQ(GameController::SCORE, 0) << "the tap on the button is not a press for the bike";

    game->PlaceGem({3.0f, 0.6f});
    game->Press();
    const int before = GameController::GEMS;
    // RunUntil tests the condition before running another frame, so it stops right after the
    // pickup frame. That is what lets the checks below prove that the gem was stored in that same
    // frame.
    ASSERT_TRUE(game->RunUntil([&] { return GameController::GEMS != before; }, 240))
        << "the bike never reached the gem";
    EXPECT_EQ(GameController::GEMS, before + 1);
    EXPECT_EQ(game->StoredInt("GEMS"), before + 1) << "stored in the same frame";
    EXPECT_EQ(GameController::CURR_GEMS, 1);

    ASSERT_TRUE(game->RunUntil([] { return GameController::SCORE >= 3; }, 600));
    // Gives the label a frame to follow; the text and SCORE are then both read after it.
    game->Frames(1);
    EXPECT_EQ(game->Text("T_Score_Game"), std::to_string(GameController::SCORE));
    // Checked while the race is still running: the best score rises with the score and does not
    // wait for the crash.
    EXPECT_GE(GameController::bestScore, GameController::SCORE);
}

TEST_F(PlayTest, ACrashShowsTheGameOverScreenLaterWithTheRunsNumbersThenReplayAndMenu) {
    auto game = Start();
    game->Tap("ButtonRide");
    // The gem is nearer than the wall, so the run picks up one gem before it ends. The game-over
    // screen then shows 1 for the run and 1000 + 1 = 1001 in total.
    game->PlaceGem({2.5f, 0.6f});
    game->PlaceObstacle({6.0f, 1.5f});
    game->Press();
    ASSERT_TRUE(game->RunUntil([] { return GameController::gameState == State::DEAD; }, 600))
        << "the bike never hit the wall";
    EXPECT_TRUE(PlayerController::isDead);
    // Kept from the frame of the crash, since the screen appears much later and must still show
    // this number.
    const int score = GameController::SCORE;

    game->Release();
    // Release has already run one frame, so 1 + 112 = 113 frames have passed here: 113 / 60 * 1.3
    // is about 2.45 s of scaled time, just short of 2.5. The five frames that follow make 118,
    // about 2.56 s, and the screen must be up.
    game->Frames(kFramesToGameOver - 5);
    EXPECT_FALSE(game->Shown("GAME_OVER_CG")) << "not before 2.5 s of scaled time";
    game->Frames(5);
    EXPECT_TRUE(game->Shown("GAME_OVER_CG"));
    EXPECT_FALSE(game->Shown("GAME_CG")) << "the game-over screen replaces the run's panel";
    EXPECT_EQ(GameController::gameState, State::DEAD);
    EXPECT_EQ(game->Text("ScoreText"), std::to_string(score));
    EXPECT_EQ(game->Text("RecordText"), std::to_string(GameController::bestScore));
    EXPECT_EQ(game->Text("CoinText"), "1");
    EXPECT_EQ(game->Text("TotalText"), "1001");
    EXPECT_EQ(game->Text("T_FlipText"), "0");
    EXPECT_EQ(game->StoredInt("RACES"), 1);

    game->Tap("ButtonReplay");
    EXPECT_EQ(GameController::gameState, State::GAME);
    EXPECT_EQ(GameController::SCORE, 0);
    EXPECT_FALSE(game->Shown("GAME_OVER_CG"));
    // The replay resets the score but leaves the best in the store.
    EXPECT_EQ(game->StoredInt("BESTSCORE"), GameController::bestScore);

    game->Tap("ButtonPause");
    EXPECT_EQ(GameController::gameState, State::PAUSE);
    game->Tap("ButtonPauseMenu");
    EXPECT_EQ(GameController::gameState, State::MENU);
    EXPECT_TRUE(game->Shown("MENU_CG"));
}

TEST_F(PlayTest, TheDoubleGemsVideoPaysTheRunsGemsOnceMoreAndASecondAnswerPaysNothing) {
    auto game = Start();
    game->Frames(240);  // the desktop channel loads its first video a few seconds after start
    game->Tap("ButtonRide");
    for (int i = 0; i < 7; ++i) {
        // The gems stand from 2.0 to 2.0 + 0.9 * 6 = 7.4 units ahead, all before the wall at 10.
        // Their circles of radius 0.5 overlap slightly, and each must still count once.
        game->PlaceGem({2.0f + 0.9f * i, 0.6f});
    }
    game->PlaceObstacle({10.0f, 1.5f});
    game->Press();
    ASSERT_TRUE(game->RunUntil([] { return GameController::gameState == State::DEAD; }, 900));
    ASSERT_EQ(GameController::CURR_GEMS, 7);
    game->Release();
    ASSERT_TRUE(game->RunUntil([&] { return game->Shown("GAME_OVER_CG"); }, 200));
    // Read before the video, when the run's 7 gems are already in the store. The reward therefore
    // adds 7 more, not the 14 that the label shows.
    const int stored = game->StoredInt("GEMS");
    EXPECT_EQ(game->Text("CoinText"), "7");

    ASSERT_TRUE(GameController::Instance->GemsButton2->ActiveInHierarchy())
        << "a ready video offers the button";
    game->Tap("GemsButton2");
    ASSERT_TRUE(game->RunUntil([&] { return game->Text("CoinText") == "14"; }, 600))
        << "the video's reward never came";
    EXPECT_EQ(game->StoredInt("GEMS"), stored + 7) << "the run's 7 gems were counted in the run";
    EXPECT_EQ(GameController::GEMS, stored + 7) << "GEMS agrees with the store";
    EXPECT_EQ(game->Text("TotalText"), std::to_string(stored + 7)) << "the total is the store's";

    // The channel answers "1" a second time for the same screen: nothing more is paid.
    test::LogCapture log(game->Engine().GetLog());
    game->Frames(240);  // the next video loads
    // Asked of the controller directly, without a tap, while the same game-over screen is up. The
    // log capture began before this call, so the line waited for belongs to this second answer.
    GameController::Instance->Get2Gems();
    ASSERT_TRUE(game->RunUntil([&] { return log.Contains("already paid"); }, 600))
        << "the second answer never came";
    EXPECT_EQ(game->StoredInt("GEMS"), stored + 7);
    EXPECT_EQ(game->Text("CoinText"), "14");
    // Tap throws when another element covers the button, so the interstitial has to go before the
    // menu button is tapped.
    game->CloseInterstitial();
    game->Tap("ButtonMenu");
    EXPECT_EQ(game->Text("T_Gems_Menu"), std::to_string(stored + 7));
}

TEST_F(PlayTest, AVideoClosedEarlyPaysNothingAndTellsThePlayer) {
    auto game = Start();
    game->Frames(240);
    game->Tap("ButtonRide");
    game->PlaceGem({2.0f, 0.6f});
    game->PlaceObstacle({6.0f, 1.5f});
    game->Press();
    ASSERT_TRUE(game->RunUntil([] { return GameController::gameState == State::DEAD; }, 900));
    game->Release();
    ASSERT_TRUE(game->RunUntil([&] { return game->Shown("GAME_OVER_CG"); }, 200));
    // Already includes the gem picked up in the run, so an unchanged value means that the video
    // added nothing.
    const int stored = game->StoredInt("GEMS");
    game->Tap("GemsButton2");
    // One second into the video, before its reward is due.
    game->Frames(60);
    game->Tap("SdkVideoClose");
    EXPECT_EQ(game->Text("TextPrompt"), "视频未看完，没有获得奖励");
    EXPECT_EQ(game->StoredInt("GEMS"), stored);
    EXPECT_EQ(game->Text("CoinText"), "1");
}

TEST_F(PlayTest, AFailedLoginIsToldToThePlayer) {
    // Built without Start, which would tap the start screen away and offers no way to pass
    // settings.
    test::GameFlow::Options options{dir_.Path()};
    options.stayOnStartScreen = true;
    options.settings = "sdk.login = \"fail\"";
    test::GameFlow game(options);
    EXPECT_TRUE(
        game.RunUntil([&] { return game.Text("TextPrompt") == "登录失败，请稍后重试"; }, 200));
}

TEST_F(PlayTest, ARestartFindsTheBestScoreAndGemsAgain) {
    int best = 0;
    int gems = 0;
    {
        // The inner scope destroys this game, and so shuts its engine down, before the second one
        // opens the same folder. The best score and gems are copied out because the next game uses
        // the same statics.
        auto game = Start();
        game->Tap("ButtonRide");
        game->PlaceGem({2.5f, 0.6f});
        game->PlaceObstacle({12.0f, 1.5f});
        game->Press();
        ASSERT_TRUE(game->RunUntil([] { return GameController::gameState == State::DEAD; }, 900));
        game->Release();
        ASSERT_TRUE(game->RunUntil([&] { return game->Shown("GAME_OVER_CG"); }, 200));
        best = GameController::bestScore;
        gems = GameController::GEMS;
        // A best of 0 would also match an empty folder and prove nothing about the restart.
        ASSERT_GT(best, 0);
    }
    auto game = Start();
    EXPECT_EQ(GameController::bestScore, best);
    EXPECT_EQ(GameController::GEMS, gems);
    EXPECT_EQ(game->Text("T_Best_Menu"), std::to_string(best));
    EXPECT_EQ(game->Text("T_Gems_Menu"), std::to_string(gems));
}

TEST_F(PlayTest, AnAutopilotThatGivesUpEndsEachRaceAndRidesTheNext) {
    auto game = Start();
    Autopilot::Options options;
    options.raceSeconds = 3.0;
    Autopilot pilot(options);
    const bool twoRaces = game->RunUntil(
        [&] {
            // The condition runs a frame itself with the pilot's input, and RunUntil adds an empty
            // frame after each check that fails. The limit of 3000 checks thus allows about 6000
            // frames, or 100 s.
            game->Frame(pilot.Next(game->Engine()));
            // Two stored races and a running game mean that the pilot has also begun a third.
            return game->StoredInt("RACES") >= 2 && GameController::gameState == State::GAME;
        },
        3000);
    EXPECT_TRUE(twoRaces) << "races stored: " << game->StoredInt("RACES");
}

TEST_F(PlayTest, AnAutopilotWithGemsBuysOnBothCarouselsAndBothPagesAndStopsWhenShort) {
    auto game = Start();
    GameController::StoreGems(*GameController::Instance->PPM, 1000);
    Autopilot::Options options;
    options.raceSeconds = 3.0;
    Autopilot pilot(options);
    // Adds up the stored purchase values of items 1 to 7; a key that was never stored counts as 0.
    // Item 0 is left out.
    auto owned = [&](const char* stem) {
        int count = 0;
        for (int i = 1; i < 8; ++i) {
            count += game->StoredInt(stem + std::to_string(i));
        }
        return count;
    };
    // Four purchases, one of each kind, and a race after them.
    const bool shopped = game->RunUntil(
        [&] {
            game->Frame(pilot.Next(game->Engine()));
            // Waiting for GAME as well makes sure that the pilot has left the shop after its
            // fourth purchase.
            return owned("BIKEPURCHASED") + owned("THEMEPURCHASED") == 4 &&
                   GameController::gameState == State::GAME;
        },
        6000);
    ASSERT_TRUE(shopped) << owned("BIKEPURCHASED") << " bikes, " << owned("THEMEPURCHASED")
                         << " themes";
    EXPECT_EQ(owned("BIKEPURCHASED"), 2) << "the bike carousel and the bike page";
    EXPECT_EQ(owned("THEMEPURCHASED"), 2) << "the theme carousel and the theme page";
    // One more than the purchases counted above, since owned starts at item 1.
    EXPECT_EQ(game->StoredInt("UNLOCKEDBIKES"), 3);
    EXPECT_EQ(game->StoredInt("UNLOCKEDTHEMES"), 3);
    EXPECT_LT(game->StoredInt("GEMS"), 250);
    // Short of gems, it races on without shopping.
    const int races = game->StoredInt("RACES");
    // A plain loop instead of RunUntil: the pilot steers every frame, and the state is checked
    // after each one. The 1500 frames are 25 s, enough for several races of 3 s, so the race count
    // must rise while the purchases stay at four.
    for (int frame = 0; frame < 1500; ++frame) {
        game->Frame(pilot.Next(game->Engine()));
        EXPECT_NE(GameController::gameState, State::SHOP);
    }
    EXPECT_GT(game->StoredInt("RACES"), races);
    EXPECT_EQ(owned("BIKEPURCHASED") + owned("THEMEPURCHASED"), 4);
}

}  // namespace
