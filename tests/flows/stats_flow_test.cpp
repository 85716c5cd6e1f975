// Statistics after a few runs and a purchase, as the statistics screen shows them.

#include <gtest/gtest.h>

#include <string>

#include "bridge/desktop_overlays.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "engine/ui/image.h"
#include "game/game_controller.h"
#include "progress/stats_manager.h"
#include "riding/player_controller.h"
#include "tests/flows/shop_flow.h"
#include "tests/support/test_engine.h"

namespace {

using State = GameController::GameState;

/// A run into a wall `ahead` units in front of the bike, picking up `gems` gems on the way; ends
/// on the menu. Returns the run's score.
int RideIntoAWall(test::ShopFlow& flow, float ahead, int gems) {
    test::GameFlow& game = flow.Game();
    game.Tap("ButtonRide");
    // Gems lie 0.9 units apart from x = 2.5, so two would sit at 2.5 and 3.4, well short of the
    // nearest wall used here, at 9.
    for (int i = 0; i < gems; ++i) {
        game.PlaceGem({2.5f + 0.9f * i, 0.6f});
    }
    game.PlaceObstacle({ahead, 1.5f});
    // The press is held until the death; 900 frames is only the upper limit for reaching the wall.
    game.Press();
    EXPECT_TRUE(game.RunUntil([] { return GameController::gameState == State::DEAD; }, 900));
    const int score = GameController::SCORE;
    game.Release();
    EXPECT_TRUE(game.RunUntil([&] { return game.Shown("GAME_OVER_CG"); }, 200));
    // The interstitial need not be up after a run, so it is closed only when active, before the
    // menu button is tapped.
    if (flow.Active(bridge::DesktopOverlays::kCloseInterstitial)) {
        game.CloseInterstitial();
    }
    game.Tap("ButtonMenu");
    engine::World& world = game.Engine().GetWorld();
    // The wall has to go before the next ride, or one left at 9 would end a run meant to reach 17.
    // The frame lets the destruction take effect before Find looks again.
    while (engine::SceneObject* wall = world.Find("Wall")) {
        world.Destroy(*wall);
        game.Frames(1);
    }
    return score;
}

TEST(StatsFlowTest, TheStatisticsFollowTheRunsAndThePurchases) {
    test::TempDir dir;
    test::ShopFlow flow(dir.Path());
    test::GameFlow& game = flow.Game();
    game.Tap("ButtonStats");
    EXPECT_EQ(game.Text("T_unlockedBikes"), "12.5%") << "1 of 8";
    EXPECT_EQ(game.Text("T_unlockedThemes"), "25.0%") << "1 of 8, and the added 1";
    EXPECT_EQ(game.Text("T_racesPlayed"), "0");
    EXPECT_EQ(game.Text("T_Gems_Stats"), "1000");
    game.Tap("STATS_CGBack");

    const int first = RideIntoAWall(flow, 9.0f, 1);
    const int second = RideIntoAWall(flow, 17.0f, 0);
    // With an even total the division would be exact and the average check would prove nothing
    // about cutting; a total of 7, for example, must store 3, not 3.5 or 4.
    ASSERT_EQ((first + second) % 2, 1)
        << "an odd total shows the average is cut to a whole: " << first << " + " << second;
    EXPECT_EQ(game.StoredInt("RACES"), 2);
    EXPECT_EQ(game.StoredInt("TSCORE"), first + second);
    EXPECT_EQ(game.StoredInt("ASCORE"), (first + second) / 2);
    // The starting 1000 plus the one gem of the first run; the second run places none.
    EXPECT_EQ(game.StoredInt("TGEMS"), 1001);
    EXPECT_EQ(game.StoredInt("TFLIPS"), StatsManager::totalFlips);

    // A purchase saves the statistics: "TGEMS" keeps the balance from before it.
    flow.EnterShop();
    flow.Centre("ThemeScroll", 1);
    game.Tap("BuyThemeBtn");
    game.Tap("ConfirmClose");
    flow.LeaveShop();
    EXPECT_EQ(game.StoredInt("TGEMS"), 1001);
    EXPECT_EQ(game.StoredInt("GEMS"), 751);
    // The balance in memory already has the price of 250 taken off (1001 - 751), and the
    // statistics screen below shows this value, not the stored "TGEMS".
    EXPECT_EQ(StatsManager::totalGems, 751);

    game.Tap("ButtonStats");
    EXPECT_EQ(game.Text("T_racesPlayed"), "2");
    EXPECT_EQ(game.Text("T_totalScore"), std::to_string(first + second));
    EXPECT_EQ(game.Text("T_averageScore"), std::to_string((first + second) / 2));
    EXPECT_EQ(game.Text("T_totalGems"), "751");
    EXPECT_EQ(game.Text("T_Gems_Stats"), "751");
    EXPECT_EQ(game.Text("T_unlockedBikes"), "12.5%");
    EXPECT_EQ(game.Text("T_unlockedThemes"), "37.5%") << "(2 + 1) of 8";
    const auto* themeBar = flow.Element("T_unlockedThemesFill")->GetComponent<engine::Image>();
    // The bar takes a fraction from 0 to 1 where the label shows a percentage: 3 / 8 = 0.375.
    EXPECT_FLOAT_EQ(themeBar->FillAmount(), 0.375f);
}

}  // namespace
