// The controller's screen rules in the real scene: the first menu asks for no advertisement, the
// first run ever is the tutorial, the shop button lights up from 250 stored gems, a video closed
// early pays nothing.

#include <gtest/gtest.h>

#include "engine/scene/scene_object.h"
#include "game/game_controller.h"
#include "progress/player_prefs_manager.h"
#include "tests/flows/game_flow.h"
#include "tests/support/test_engine.h"
#include "tutorial/tutorial_manager.h"

namespace {

using State = GameController::GameState;

TEST(ControllerFlowTest, TheFirstMenuAsksForNoAdvertisementAndLaterMenusDo) {
    // Declared before the game so that it is destroyed after it: the game's directory lasts as
    // long as the game does.
    test::TempDir dir;
    test::GameFlow game({dir.Path()});
    test::LogCapture log(game.Engine().GetLog());
    EXPECT_FALSE(log.Contains("show banner"));
    // Going to the settings and back enters the menu a second time, and this return is expected to
    // request the banner.
    game.Tap("ButtonSettings");
    game.Tap("SETTINGS_CGBack");
    EXPECT_EQ(GameController::gameState, State::MENU);
    EXPECT_TRUE(log.Contains("show banner \"0\""));
}

TEST(ControllerFlowTest, TheFirstRunEverIsTheTutorialAndLaterOnesAreOrdinaryRuns) {
    test::TempDir dir;
    {
        // The inner scope ends the first game before the second starts on the same directory,
        // which is how the stored FIRSTLAUNCH value reaches it. The tutorial has to be switched on
        // here explicitly for both games.
        test::GameFlow game({dir.Path(), /*skipTutorial=*/false});
        // A value other than 0, so that a reset by the tutorial would be noticed.
        GameController::SCORE = 5;
        game.Tap("ButtonRide");
        EXPECT_EQ(GameController::gameState, State::TUTORIAL);
        EXPECT_EQ(TutorialManager::tutorialPhase, TutorialManager::tutoPhase::THROTTLE);
        EXPECT_FLOAT_EQ(game.Engine().GetTime().TimeScale(), 0.0f);
        EXPECT_EQ(game.StoredInt("FIRSTLAUNCH"), 1);
        EXPECT_EQ(GameController::SCORE, 5) << "the tutorial leaves the score as it was";
        EXPECT_TRUE(game.Shown("TUTORIAL_CG"));
    }
    test::GameFlow game({dir.Path(), /*skipTutorial=*/false});
    // The same button as in the first game; only the stored value makes it lead to an ordinary
    // run, with time running at 1.3 instead of standing still.
    game.Tap("ButtonRide");
    EXPECT_EQ(GameController::gameState, State::GAME);
    EXPECT_FLOAT_EQ(game.Engine().GetTime().TimeScale(), 1.3f);
}

TEST(ControllerFlowTest, TheShopLightFollowsTheStoredBalance) {
    test::TempDir dir;
    test::GameFlow game({dir.Path()});
    GameController& gc = *GameController::Instance;
    // The two balances on either side of the limit: 249 leaves the light off, 250 turns it on.
    for (auto [stored, lit] : {std::pair{249, false}, std::pair{250, true}}) {
        gc.PPM->SaveGems(stored);
        // Called after the save so that the light and the point are compared with the balance just
        // stored.
        gc.RefeshShop();
        EXPECT_EQ(gc.shopLight->ActiveSelf(), lit) << stored;
        EXPECT_EQ(gc.shopPoint->ActiveSelf(), lit) << stored;
    }
}

TEST(ControllerFlowTest, PausingStopsTimeAndIsRefusedWhileTheRiderIsDead) {
    test::TempDir dir;
    test::GameFlow game({dir.Path()});
    game.Tap("ButtonRide");
    game.Tap("ButtonPause");
    EXPECT_EQ(GameController::gameState, State::PAUSE);
    EXPECT_FLOAT_EQ(game.Engine().GetTime().TimeScale(), 0.0f);
    // Replay leaves the pause straight into a run, so the time scale has to return from 0 to 1.3.
    game.Tap("ButtonPauseReplay");
    EXPECT_EQ(GameController::gameState, State::GAME);
    EXPECT_FLOAT_EQ(game.Engine().GetTime().TimeScale(), 1.3f);

    // The obstacle and the held press bring about the death; the limit of 600 makes the test fail
    // rather than run forever if the rider survives.
    game.PlaceObstacle({5.0f, 1.5f});
    game.Press();
    ASSERT_TRUE(game.RunUntil([] { return GameController::gameState == State::DEAD; }, 600));
    game.Release();
    // The state is DEAD but the game-over screen is not up yet. The pause button must leave that
    // state alone, and the screen must still appear afterwards.
    game.Tap("ButtonPause");
    EXPECT_EQ(GameController::gameState, State::DEAD) << "the death's game-over call is due";
    ASSERT_TRUE(game.RunUntil([&] { return game.Shown("GAME_OVER_CG"); }, 200));
}

}  // namespace
