// A race that beats the best score ends on a game-over panel that says so, with sparks and the
// record's jingle; a race that does not shows the usual panel. The menu reads the new best at
// once.

#include <gtest/gtest.h>

#include <memory>

#include "audio/sounds_manager.h"
#include "engine/audio/audio_source.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "engine/ui/event_system.h"
#include "game/game_controller.h"
#include "game/game_over.h"
#include "tests/flows/game_flow.h"
#include "tests/support/test_engine.h"

namespace {

class RecordFlowTest : public ::testing::Test {
protected:
    static SoundsManager& Sounds(test::GameFlow& game) {
        return *game.Engine()
                    .GetWorld()
                    .FindWithTag("SoundsManager")
                    ->GetComponent<SoundsManager>();
    }
    static bool ElementShown(test::GameFlow& game, const char* name) {
        return game.Engine().GetSystem<engine::EventSystem>()->FindElement(name) != nullptr;
    }
    test::TempDir dir_;
};

TEST_F(RecordFlowTest, OnlyARaceThatBeatsTheBestScoreGetsTheRecordPanel) {
    test::GameFlow game({dir_.Path()});
    ASSERT_TRUE(game.RaceIntoAWall(300));
    const int best = GameController::SCORE;
    ASSERT_GT(best, 0);
    EXPECT_EQ(game.Text("T_NewRecord"), GameOver::kNewRecord);
    EXPECT_TRUE(ElementShown(game, "NewRecordSpark0")) << "the sparks burst";
    EXPECT_TRUE(Sounds(game).NewRecord->IsPlaying());
    EXPECT_FALSE(Sounds(game).BackToMenu->IsPlaying());
    game.Frames(90);  // the sparks have flown and gone; the badge stays
    EXPECT_FALSE(ElementShown(game, "NewRecordSpark0"));
    EXPECT_EQ(game.Text("T_NewRecord"), GameOver::kNewRecord);

    game.CloseInterstitial();
    game.Tap("ButtonMenu");
    EXPECT_EQ(game.Text("T_Best_Menu"), std::to_string(best)) << "the menu shows the new best";

    // A short race that does not reach the best: the usual panel and jingle.
    ASSERT_TRUE(game.RaceIntoAWall(0));
    ASSERT_LT(GameController::SCORE, best);
    EXPECT_EQ(game.Text("T_NewRecord"), "");
    EXPECT_FALSE(Sounds(game).NewRecord->IsPlaying());
    EXPECT_TRUE(Sounds(game).BackToMenu->IsPlaying());
    EXPECT_EQ(game.Text("RecordText"), std::to_string(best));
}

}  // namespace
