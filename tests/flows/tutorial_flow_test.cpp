// The first launch, through presses only: the guided run stops at its two markers, teaches
// driving and flipping, and ends with a fade to black as a death, after which the game goes on
// as every later launch does.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "game/game_controller.h"
#include "riding/player_controller.h"
#include "tests/flows/game_flow.h"
#include "tests/support/test_engine.h"
#include "tutorial/tutorial_manager.h"

namespace {

using State = GameController::GameState;
using Phase = TutorialManager::tutoPhase;

constexpr const char* kThrottleText = "按下屏幕发动车辆 !";
constexpr const char* kFlipText = "在空中时按屏幕翻转车辆 !";
constexpr const char* kEndText = "恭喜你已经知道怎么玩了，点击开始吧 !";

/// Writes down the fixed-step time whenever one of the bike's colliders enters its object (the
/// list outlives the marker, which goes at the end of the frame it is reached in).
struct EntryProbe : engine::Behaviour {
    std::vector<double>* bikeEntries = nullptr;
    void OnTriggerEnter(const engine::Contact& contact) override {
        if (contact.otherObject->CompareTag("Player")) {
            bikeEntries->push_back(GetEngine().GetTime().FixedTime());
        }
    }
};

class TutorialFlowTest : public ::testing::Test {
protected:
    std::unique_ptr<test::GameFlow> Launch() {
        test::GameFlow::Options options{dir_.Path()};
        options.skipTutorial = false;
        return std::make_unique<test::GameFlow>(options);
    }

    static float TimeScale(test::GameFlow& game) { return game.Engine().GetTime().TimeScale(); }
    static std::vector<engine::SceneObject*> Markers(test::GameFlow& game) {
        return game.Engine().GetWorld().FindAllWithTag("TutoStop");
    }
    static float BlackAlpha(test::GameFlow& game) {
        auto* events = game.Engine().GetSystem<engine::EventSystem>();
        return events->FindElement("BlackScreen")->GetComponent<engine::Image>()->Alpha();
    }
    /// Presses anew: a hold that began before does not count as a press.
    static void PressAgain(test::GameFlow& game) {
        game.Release();
        game.Press();
    }

    test::TempDir dir_;
};

TEST_F(TutorialFlowTest, TheFirstRunTeachesDrivingAndFlippingAndEndsThroughTheGameOverScreen) {
    auto game = Launch();
    ASSERT_EQ(Markers(*game).size(), 2u) << "the road of a first launch";
    EXPECT_EQ(game->StoredInt("FIRSTLAUNCH"), 0);

    game->Tap("ButtonRide");
    EXPECT_EQ(GameController::gameState, State::TUTORIAL);
    EXPECT_EQ(game->StoredInt("FIRSTLAUNCH"), 1) << "stored when the tutorial begins";
    EXPECT_TRUE(game->Shown("TUTORIAL_CG"));
    EXPECT_FALSE(game->Shown("MENU_CG"));
    EXPECT_FALSE(game->Shown("GAME_CG"));
    EXPECT_EQ(game->Text("T_Tuto"), kThrottleText);
    EXPECT_EQ(BlackAlpha(*game), 0.0f);
    EXPECT_EQ(TimeScale(*game), 0.0f) << "the tap on the button is not the first press";
    const float start = game->Bike().GetTransform().Position().x;
    game->Frames(60);
    EXPECT_EQ(game->Bike().GetTransform().Position().x, start) << "frozen until the first press";

    // Driving, to the first marker.
    game->Press();
    EXPECT_FLOAT_EQ(TimeScale(*game), 1.3f);
    ASSERT_TRUE(game->RunUntil([&] { return TimeScale(*game) == 0.0f; }, 900))
        << "the bike never reached the first marker";
    EXPECT_EQ(TutorialManager::tutorialPhase, Phase::FLIP);
    game->Frames(1);
    EXPECT_EQ(game->Text("T_Tuto"), kFlipText);
    EXPECT_EQ(Markers(*game).size(), 1u) << "the first marker is gone";
    const float stop = game->Bike().GetTransform().Position().x;
    EXPECT_GT(stop, start + 10.0f);
    game->Frames(30);
    EXPECT_EQ(game->Bike().GetTransform().Position().x, stop) << "frozen at the marker";

    // Over the ramp, flipping, to the second marker.
    PressAgain(*game);
    EXPECT_FLOAT_EQ(TimeScale(*game), 1.3f);
    ASSERT_TRUE(game->RunUntil([&] { return TimeScale(*game) == 0.0f; }, 900))
        << "the bike never reached the second marker";
    EXPECT_EQ(TutorialManager::tutorialPhase, Phase::END);
    game->Frames(1);
    EXPECT_EQ(game->Text("T_Tuto"), kEndText);
    EXPECT_EQ(Markers(*game).size(), 1u) << "the second marker stays";
    EXPECT_EQ(GameController::gameState, State::TUTORIAL);

    // The final press fades to black and ends the run as a death; a second press before the
    // death starts another fade, still one death.
    PressAgain(*game);
    EXPECT_FLOAT_EQ(TimeScale(*game), 1.3f);
    EXPECT_GT(BlackAlpha(*game), 0.0f);
    PressAgain(*game);
    ASSERT_EQ(GameController::gameState, State::TUTORIAL) << "pressed before the 7th step";
    game->Release();
    ASSERT_TRUE(game->RunUntil([] { return GameController::gameState == State::DEAD; }, 30));
    EXPECT_TRUE(PlayerController::isDead);
    ASSERT_TRUE(game->RunUntil([&] { return BlackAlpha(*game) == 1.0f; }, 60));
    ASSERT_TRUE(game->RunUntil([&] { return game->Shown("GAME_OVER_CG"); }, 200))
        << "the ordinary game-over screen follows the death";
    EXPECT_FALSE(game->Shown("TUTORIAL_CG")) << "the last hint is gone from the game-over screen";
    ASSERT_TRUE(game->RunUntil([&] { return BlackAlpha(*game) == 0.0f; }, 120));
    game->Frames(200);
    EXPECT_EQ(GameController::COUNT, 1);
    EXPECT_EQ(game->StoredInt("RACES"), 1) << "one death, however many fades ran";
    EXPECT_EQ(GameController::gameState, State::DEAD);
    EXPECT_TRUE(game->Shown("GAME_OVER_CG"));

    game->CloseInterstitial();
    game->Tap("ButtonReplay");
    EXPECT_EQ(GameController::gameState, State::GAME);
    EXPECT_FLOAT_EQ(TimeScale(*game), 1.3f);
    EXPECT_TRUE(game->Shown("GAME_CG"));
    EXPECT_FALSE(game->Shown("TUTORIAL_CG"));

    // The next launch rides an ordinary road at once.
    game.reset();
    game = Launch();
    EXPECT_TRUE(Markers(*game).empty());
    game->Tap("ButtonRide");
    EXPECT_EQ(GameController::gameState, State::GAME);
    EXPECT_FLOAT_EQ(TimeScale(*game), 1.3f);
    EXPECT_FALSE(game->Shown("TUTORIAL_CG"));
}

TEST_F(TutorialFlowTest, LeavingDuringTheTutorialStillMakesTheNextLaunchAnOrdinaryOne) {
    {
        auto game = Launch();
        game->Tap("ButtonRide");
        game->Press();
        game->Frames(30);
        ASSERT_EQ(GameController::gameState, State::TUTORIAL);
    }
    auto game = Launch();
    EXPECT_TRUE(Markers(*game).empty());
    game->Tap("ButtonRide");
    EXPECT_EQ(GameController::gameState, State::GAME);
}

TEST_F(TutorialFlowTest, AMarkerThatTwoCollidersEnterInTheSameStepAdvancesThePhaseOnce) {
    auto game = Launch();
    game->Tap("ButtonRide");
    game->Press();
    game->Frames(2);
    // Put the bike right onto the first marker, so that its body colliders enter it together.
    engine::SceneObject& marker = *Markers(*game).front();
    std::vector<double> entries;
    marker.AddComponent<EntryProbe>().bikeEntries = &entries;
    engine::Transform& bike = game->Bike().GetTransform();
    bike.SetPosition({marker.GetTransform().Position().x, bike.Position().y});
    ASSERT_TRUE(game->RunUntil([&] { return TimeScale(*game) == 0.0f; }, 10));
    ASSERT_GE(entries.size(), 2u);
    EXPECT_EQ(entries[0], entries[1]) << "entered in the same step";
    EXPECT_EQ(TutorialManager::tutorialPhase, Phase::FLIP);
    game->Frames(1);
    EXPECT_EQ(Markers(*game).size(), 1u);
    EXPECT_EQ(game->Text("T_Tuto"), kFlipText);
}

}  // namespace
