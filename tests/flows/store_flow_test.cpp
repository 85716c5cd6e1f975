// The game on a store another program holds locked: it plays on without waiting, tells the player
// once, and what the races stored lands once the lock is gone, or when the game quits.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "common/text_prompt.h"
#include "engine/log/log.h"
#include "engine/prefs/preference_store.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/text.h"
#include "game/game_controller.h"
#include "progress/save_problem_notice.h"
#include "tests/flows/game_flow.h"
#include "tests/support/test_engine.h"
#include "tests/support/watched_sqlite.h"

namespace {

namespace fs = std::filesystem;
using State = GameController::GameState;
using ::testing::HasSubstr;

/// What another process reads under the key (-1 when absent).
std::int32_t InFile(const fs::path& dir, const char* key) {
    engine::Log log;
    log.SetEchoToStderr(false);
    return engine::PreferenceStore::Open(dir, log)->GetInt(key, -1);
}

/// A race with two gems into a wall; ends on the game-over screen.
void RaceWithTwoGems(test::GameFlow& game) {
    game.Tap("ButtonRide");
    game.PlaceGem({2.5f, 0.6f});
    game.PlaceGem({3.4f, 0.6f});
    game.PlaceObstacle({9.0f, 1.5f});
    game.Press();
    EXPECT_TRUE(game.RunUntil([] { return GameController::gameState == State::DEAD; }, 900));
    game.Release();
    EXPECT_TRUE(game.RunUntil([&] { return game.Shown("GAME_OVER_CG"); }, 200));
}

float PromptAlpha() {
    return TextPrompt::Instance->Object().GetComponent<engine::Text>()->GetColor().a;
}

TEST(StoreFlowTest, ALockedStoreStallsNoFrameAndWhatTheRaceStoredLandsLater) {
    test::WatchedSqlite sqlite;
    test::TempDir dir;
    const fs::path file = dir.Path() / "prefs.sqlite3";
    auto flow = std::make_unique<test::GameFlow>(test::GameFlow::Options{dir.Path()});
    test::GameFlow& game = *flow;
    auto capture = std::make_unique<test::LogCapture>(game.Engine().GetLog());
    const int sleeps = sqlite.Sleeps();
    {
        test::SqliteWriteLock lock(file);
        ASSERT_TRUE(lock.Held());
        RaceWithTwoGems(game);
        // No frame waited for the lock; the game reads what it keeps.
        EXPECT_EQ(sqlite.Sleeps(), sleeps);
        EXPECT_TRUE(game.Engine().GetPrefs().HasUnsavedWrites());
        EXPECT_EQ(game.StoredInt("RACES"), 1);
        EXPECT_EQ(game.StoredInt("GEMS"), 1002);
        // The player is told, once.
        EXPECT_EQ(game.Text("TextPrompt"), SaveProblemNotice::kNotSaving);
        EXPECT_TRUE(game.RunUntil([&] { return PromptAlpha() == 0.0f; }, 300));
        game.CloseInterstitial();
        game.Tap("ButtonMenu");
        game.Frames(120);
        EXPECT_EQ(PromptAlpha(), 0.0f);
        EXPECT_TRUE(capture->Contains("keeping them in memory"));
    }
    EXPECT_EQ(InFile(dir.Path(), "RACES"), -1);
    game.Frames(61);  // the next retry comes within a second
    EXPECT_FALSE(game.Engine().GetPrefs().HasUnsavedWrites());
    EXPECT_EQ(InFile(dir.Path(), "RACES"), 1);
    EXPECT_EQ(InFile(dir.Path(), "GEMS"), 1002);
    EXPECT_EQ(sqlite.Sleeps(), sleeps);

    // Locked again: quitting writes what was kept once the lock is gone.
    {
        test::SqliteWriteLock lock(file);
        RaceWithTwoGems(game);
        EXPECT_EQ(game.StoredInt("RACES"), 2);
    }
    capture.reset();  // before the log goes
    flow.reset();
    EXPECT_EQ(InFile(dir.Path(), "RACES"), 2);
}

}  // namespace
