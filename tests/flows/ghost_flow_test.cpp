// The ghost of the best race as a player meets it: a new best leaves its ghost in the data
// folder, the next race rides the same road beside it and shows its lead, the settings switch
// hides it (and the road is random again), a damaged file is named and skipped until a new best
// replaces it, a ghost of cleared data does not ride, and a run with a ghost plays the same way
// every time.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include <nlohmann/json.hpp>

#include "bridge/desktop_overlays.h"
#include "engine/prefs/preference_store.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/event_system.h"
#include "game/game_controller.h"
#include "ghost/ghost_file.h"
#include "ghost/ghost_race.h"
#include "road/chunk_manager.h"
#include "tests/flows/game_flow.h"
#include "tests/support/test_engine.h"

namespace {

namespace fs = std::filesystem;
using State = GameController::GameState;
using ::testing::HasSubstr;

class GhostFlowTest : public ::testing::Test {
protected:
    std::unique_ptr<test::GameFlow> Start(const fs::path& dir, std::uint64_t seed = 1) {
        return std::make_unique<test::GameFlow>(test::GameFlow::Options{dir, true, seed});
    }
    /// A race into a wall that ends on the game-over screen, whose interstitial is closed.
    static void RaceAndCrash(test::GameFlow& game, int frames) {
        ASSERT_TRUE(game.RaceIntoAWall(frames));
        game.CloseInterstitial();
    }
    /// Closes the channel's interstitial when the last screen switch brought one up.
    static void CloseAnyInterstitial(test::GameFlow& game) {
        game.Frames(1);
        const auto* events = game.Engine().GetSystem<engine::EventSystem>();
        if (events->FindElement(bridge::DesktopOverlays::kCloseInterstitial)) {
            game.Tap(bridge::DesktopOverlays::kCloseInterstitial);
        }
    }
    static GhostRace& Ghost() { return *GameController::Instance->Ghost; }
    static const std::vector<std::int32_t>& Road() {
        return GameController::Instance->ChM->LaidChunks();
    }
    /// The first `count` chunks of `road` (all of them when it has fewer).
    static std::vector<std::int32_t> Prefix(const std::vector<std::int32_t>& road,
                                            std::size_t count) {
        const auto end = static_cast<std::ptrdiff_t>(std::min(count, road.size()));
        return {road.begin(), road.begin() + end};
    }
    static float GhostX(test::GameFlow& game) {
        return game.Engine().GetWorld().Find("GhostBike")->GetTransform().Position().x;
    }
    fs::path File() const { return dir_.Path() / ghost::kGhostFileName; }

    test::TempDir dir_;
};

TEST_F(GhostFlowTest, ANewBestLeavesAGhostThatRidesTheNextRaceOnItsRoad) {
    auto game = Start(dir_.Path());
    EXPECT_FALSE(fs::exists(File()));
    RaceAndCrash(*game, 240);
    const int best = GameController::bestScore;
    const auto stored = ghost::ReadGhostFile(File());
    ASSERT_TRUE(stored.has_value()) << "the new best wrote its ghost";
    EXPECT_EQ(stored->score, best);
    EXPECT_GT(stored->poses.size(), 240u);
    ASSERT_FALSE(stored->chunks.empty());

    // The next race: the same road, the ghost beside the bike. Standing still, the player
    // sees the ghost ride away and its lead counted.
    game->Tap("ButtonReplay");
    EXPECT_EQ(Prefix(Road(), stored->chunks.size()), Prefix(stored->chunks, Road().size()));
    game->Frames(1);
    EXPECT_TRUE(Ghost().GhostShown());
    EXPECT_EQ(game->Text("T_GhostLead"), "");
    game->Frames(150);
    EXPECT_GT(GhostX(*game), game->Bike().GetTransform().Position().x + 6.0f);
    EXPECT_THAT(game->Text("T_GhostLead"), HasSubstr(GhostRace::kLeadCaption));

    // A pause stops the ghost with the race.
    game->Tap("ButtonPause");
    const float paused = GhostX(*game);
    game->Frames(30);
    EXPECT_EQ(GhostX(*game), paused);
    game->Tap("ButtonResume");

    // A race that does not beat the best leaves the ghost as it was.
    game->PlaceObstacle({1.5f, 1.5f});
    game->Press();
    ASSERT_TRUE(game->RunUntil([] { return GameController::gameState == State::DEAD; }, 900));
    game->Release();
    EXPECT_FALSE(Ghost().GhostShown()) << "the ghost goes with the race";
    EXPECT_EQ(ghost::ReadGhostFile(File())->poses.size(), stored->poses.size());
}

TEST_F(GhostFlowTest, TheSwitchHidesTheGhostAndTheRoadIsRandomAgain) {
    auto game = Start(dir_.Path());
    RaceAndCrash(*game, 240);
    const std::vector<std::int32_t> ghostRoad = ghost::ReadGhostFile(File())->chunks;
    game->Tap("ButtonMenu");
    CloseAnyInterstitial(*game);
    game->Tap("ButtonSettings");
    CloseAnyInterstitial(*game);
    game->Tap("ButtonGhost");
    EXPECT_EQ(game->StoredInt(GhostRace::kSwitchKey, 1), 0);
    game->Tap("SETTINGS_CGBack");
    CloseAnyInterstitial(*game);

    game->Tap("ButtonRide");
    game->Frames(60);
    EXPECT_FALSE(Ghost().GhostShown());
    EXPECT_EQ(game->Engine().GetWorld().Find("GhostBike"), nullptr) << "nothing of it was made";
    EXPECT_NE(Prefix(Road(), ghostRoad.size()), Prefix(ghostRoad, Road().size()));
}

TEST_F(GhostFlowTest, ADamagedFileIsNamedAndSkippedUntilANewBestReplacesIt) {
    { std::ofstream(File(), std::ios::binary) << "MFGHOST\n not a race"; }
    auto game = Start(dir_.Path());
    {
        test::LogCapture log(game->Engine().GetLog());
        game->Tap("ButtonRide");
        game->Frames(30);
        EXPECT_TRUE(log.Contains(File().string())) << "the error line names the file";
        EXPECT_TRUE(log.Contains("the races go on without a ghost"));
    }
    EXPECT_EQ(GameController::gameState, State::GAME);
    EXPECT_FALSE(Ghost().GhostShown());
    game->Tap("ButtonPause");
    game->Tap("ButtonPauseMenu");
    CloseAnyInterstitial(*game);
    // A race that ends with no score is no new best: the damaged file stays for a look.
    std::ifstream kept(File(), std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "MFGHOST\n not a race");

    RaceAndCrash(*game, 120);
    EXPECT_TRUE(ghost::ReadGhostFile(File()).has_value()) << "a new best replaced it";
}

TEST_F(GhostFlowTest, AGhostAboveTheStoredBestBelongsToClearedDataAndDoesNotRide) {
    {
        auto game = Start(dir_.Path());
        RaceAndCrash(*game, 240);
        ASSERT_GT(ghost::ReadGhostFile(File())->score, 0);
        game->Engine().GetPrefs().DeleteKey("BESTSCORE");
    }
    auto game = Start(dir_.Path());
    {
        test::LogCapture log(game->Engine().GetLog());
        game->Tap("ButtonRide");
        game->Frames(30);
        EXPECT_TRUE(log.Contains("above the best score of 0"));
    }
    EXPECT_FALSE(Ghost().GhostShown());
    game->Tap("ButtonPause");
    game->Tap("ButtonPauseMenu");
    CloseAnyInterstitial(*game);

    RaceAndCrash(*game, 120);
    EXPECT_EQ(ghost::ReadGhostFile(File())->score, GameController::bestScore)
        << "the first best after the clearing is the ghost";
}

TEST_F(GhostFlowTest, ARunWithAGhostPlaysTheSameEveryTime) {
    {
        auto game = Start(dir_.Path());
        RaceAndCrash(*game, 200);
    }
    // Two runs from copies of that data folder, the ghost riding in both.
    std::string reports[2];
    for (std::string& report : reports) {
        test::TempDir copy;
        fs::copy(dir_.Path(), copy.Path(), fs::copy_options::recursive);
        auto game = Start(copy.Path(), 7);
        game->Tap("ButtonRide");
        game->Press();
        game->Frames(200);
        EXPECT_TRUE(Ghost().GhostShown());
        report = game->Engine().Report().dump() + std::to_string(GhostX(*game));
    }
    EXPECT_EQ(reports[0], reports[1]);
}

}  // namespace
