// Races as a player meets them across screens: every race starts on a road, a fall ends it, the
// game-over screen holds still and keeps its numbers true, a pause stops the world and resumes
// it, and the best score is kept however the game-over screen is left.

#include <gtest/gtest.h>

#include <memory>

#include "bridge/desktop_overlays.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "engine/ui/event_system.h"
#include "game/canvas_manager.h"
#include "game/game_controller.h"
#include "riding/player_controller.h"
#include "tests/flows/game_flow.h"
#include "tests/support/test_engine.h"

namespace {

using State = GameController::GameState;

class RaceFlowTest : public ::testing::Test {
protected:
    std::unique_ptr<test::GameFlow> Start(std::uint64_t seed = 1) {
        test::GameFlow::Options options{dir_.Path()};
        options.seed = seed;
        return std::make_unique<test::GameFlow>(options);
    }
    /// Rides into a wall and waits for the game-over screen.
    static void CrashToGameOver(test::GameFlow& game) {
        game.PlaceObstacle({8.0f, 1.5f});
        game.Press();
        ASSERT_TRUE(game.RunUntil([] { return GameController::gameState == State::DEAD; }, 900));
        game.Release();
        ASSERT_TRUE(game.RunUntil([&] { return game.Shown("GAME_OVER_CG"); }, 200));
    }
    /// Closes the channel's interstitial if the last screen switch brought one up (one comes
    /// only when the channel has loaded it since the last showing).
    static void CloseAnyInterstitial(test::GameFlow& game) {
        game.Frames(1);
        const auto* events = game.Engine().GetSystem<engine::EventSystem>();
        if (events->FindElement(bridge::DesktopOverlays::kCloseInterstitial)) {
            game.Tap(bridge::DesktopOverlays::kCloseInterstitial);
        }
    }
    static engine::Vec2 BikeAt(test::GameFlow& game) {
        return game.Bike().GetTransform().Position();
    }
    test::TempDir dir_;
};

// The road once ran out during the game-over screen, and the next race fell into the sky for
// ever. The invariant watch checks the road ahead and the fall in every frame of this flow.
TEST_F(RaceFlowTest, ARaceAfterACrashAndTheMenuStartsOnARoadAndAFallEndsIt) {
    auto game = Start(12);
    game->Tap("ButtonRide");
    game->Frames(65);
    game->Press();
    game->Frames(1400);
    game->Release();
    game->Frames(1500);
    ASSERT_TRUE(game->Shown("GAME_OVER_CG"));
    game->CloseInterstitial();
    game->Tap("ButtonMenu");
    game->Frames(100);
    game->Tap("ButtonRide");
    ASSERT_EQ(GameController::gameState, State::GAME);
    game->Frames(60);
    game->Press();
    game->Frames(540);
    EXPECT_TRUE(GameController::gameState != State::GAME ||
                BikeAt(*game).y > game->Bike().Get<PlayerController>().fallDepth)
        << "the bike is at y = " << BikeAt(*game).y << " and still racing";
}

TEST_F(RaceFlowTest, ABikeThatFallsBelowTheRoadDiesAndTheGameOverScreenFollows) {
    auto game = Start();
    game->Tap("ButtonRide");
    game->Frames(10);
    const float depth = game->Bike().Get<PlayerController>().fallDepth;
    game->Bike().GetTransform().SetPosition({BikeAt(*game).x, depth - 1.0f});
    game->Frames(1);
    EXPECT_EQ(GameController::gameState, State::DEAD);
    EXPECT_EQ(game->StoredInt("RACES"), 1);
    EXPECT_TRUE(game->RunUntil([&] { return game->Shown("GAME_OVER_CG"); }, 200));
}

TEST_F(RaceFlowTest, TheGameOverScreenHoldsTheBikeStillAndItsNumbersAreTheStoredOnes) {
    auto game = Start();
    game->Tap("ButtonRide");
    game->PlaceGem({3.0f, 0.6f});
    CrashToGameOver(*game);
    const engine::Vec2 start = GameController::Instance->PlayerInitialPos->Position();
    EXPECT_EQ(BikeAt(*game), start);
    // A bike that still rolled would pick this gem up.
    game->PlaceGem({3.0f, 0.6f});
    game->Frames(600);
    // It settles on its wheels' springs, no more.
    EXPECT_NEAR(BikeAt(*game).x, start.x, 0.1f);
    EXPECT_NEAR(BikeAt(*game).y, start.y, 0.1f);
    EXPECT_EQ(GameController::CURR_GEMS, 0);
    EXPECT_EQ(game->Text("CoinText"), "1");
    EXPECT_EQ(game->Text("TotalText"), std::to_string(game->StoredInt("GEMS")));
    EXPECT_EQ(game->Text("TotalText"), "1001");
    EXPECT_FALSE(game->Shown("GAME_CG")) << "the run's panel with its flip counter is gone";
    game->CloseInterstitial();
    game->Tap("ButtonMenu");
    EXPECT_EQ(game->Text("T_Gems_Menu"), "1001");
}

TEST_F(RaceFlowTest, APauseStopsTheWorldAndResumeGoesOnWhereItStood) {
    auto game = Start();
    game->Tap("ButtonRide");
    game->Press();
    ASSERT_TRUE(game->RunUntil([&] { return BikeAt(*game).x > 2.0f; }, 600));
    game->Release();
    game->PlaceGem({1.5f, 0.6f});
    game->Tap("ButtonPause");
    ASSERT_EQ(GameController::gameState, State::PAUSE);
    const engine::Vec2 stood = BikeAt(*game);
    const double time = game->Engine().GetTime().TimeSinceStart();
    game->Frames(300);
    EXPECT_EQ(BikeAt(*game), stood);
    EXPECT_EQ(game->Engine().GetTime().TimeSinceStart(), time);
    EXPECT_EQ(GameController::CURR_GEMS, 0) << "no gem is picked up while paused";

    game->Tap("ButtonResume");
    EXPECT_EQ(GameController::gameState, State::GAME);
    EXPECT_TRUE(game->Shown("GAME_CG"));
    EXPECT_FALSE(game->Shown("PAUSE_CG"));
    EXPECT_FLOAT_EQ(game->Engine().GetTime().TimeScale(), 1.3f);
    game->Press();
    EXPECT_TRUE(game->RunUntil([&] { return BikeAt(*game).x > stood.x + 1.0f; }, 300))
        << "the race goes on from where it stood";
}

TEST_F(RaceFlowTest, LeavingThePauseDropsWhatTheStoppedRaceHadScheduled) {
    for (const char* leave : {"ButtonPauseMenu", "ButtonPauseReplay"}) {
        auto game = Start();
        game->Tap("ButtonRide");
        game->Frames(10);
        // A game-over call due shortly, as a death schedules it.
        game->Bike().Get<PlayerController>().Invoke("SetMenuAfterGameOver", 0.5f);
        game->Tap("ButtonPause");
        game->Tap(leave);
        EXPECT_FLOAT_EQ(game->Engine().GetTime().TimeScale(), 1.3f) << leave;
        game->Frames(200);
        EXPECT_FALSE(game->Shown("GAME_OVER_CG")) << leave;
    }
}

TEST_F(RaceFlowTest, TheBestScoreIsStoredWhenTheRaceEndsHoweverTheScreenIsLeft) {
    int best = 0;
    {
        auto game = Start();
        game->Tap("ButtonRide");
        game->Press();
        ASSERT_TRUE(game->RunUntil([] { return GameController::SCORE >= 2; }, 900));
        game->Bike().GetTransform().SetPosition({BikeAt(*game).x, -100.0f});
        game->Frames(1);
        ASSERT_EQ(GameController::gameState, State::DEAD);
        best = GameController::bestScore;
        EXPECT_EQ(game->StoredInt("BESTSCORE"), best) << "stored at the death";
        game->Release();
        ASSERT_TRUE(game->RunUntil([&] { return game->Shown("GAME_OVER_CG"); }, 200));
        // The window closes on the game-over screen.
    }
    auto game = Start();
    EXPECT_EQ(game->Text("T_Best_Menu"), std::to_string(best));
}

TEST_F(RaceFlowTest, TheCameraIsAtTheStartAtOnceAfterAFallAndScreensOfTheirOwnHideTheWorld) {
    auto game = Start();
    auto& camera = game->Engine().GetWorld().Find("Main Camera")->GetTransform();
    const engine::Vec2 startView = camera.Position();
    game->Tap("ButtonRide");
    game->Frames(10);
    game->Bike().GetTransform().SetPosition({BikeAt(*game).x, -40.0f});
    ASSERT_TRUE(game->RunUntil([&] { return game->Shown("GAME_OVER_CG"); }, 300));
    game->Frames(1);
    EXPECT_NEAR(camera.Position().y, startView.y, 0.05f) << "no pan from where the bike fell";
    game->CloseInterstitial();
    game->Tap("ButtonReplay");
    EXPECT_NEAR(camera.Position().y, startView.y, 0.05f);

    // The backdrop between the world and the screens shows behind the shop and the statistics.
    engine::SceneObject* backdrop = GameController::Instance->CM->Backdrop;
    ASSERT_NE(backdrop, nullptr);
    EXPECT_FALSE(backdrop->ActiveSelf()) << "a race shows the world";
    game->Tap("ButtonPause");
    game->Tap("ButtonPauseMenu");
    EXPECT_FALSE(backdrop->ActiveSelf()) << "the menu shows the bike";
    for (auto [open, back] :
         {std::pair{"ButtonShop", "SHOP_CGBack"}, std::pair{"ButtonStats", "STATS_CGBack"}}) {
        CloseAnyInterstitial(*game);
        game->Tap(open);
        EXPECT_TRUE(backdrop->ActiveSelf()) << open;
        CloseAnyInterstitial(*game);
        game->Tap(back);
        EXPECT_FALSE(backdrop->ActiveSelf()) << back;
    }
}

}  // namespace
