// The tutorial's per-frame step and its closing fade, on a small scene: the instruction text, the
// black image and an unridden bike whose death the fade calls.

#include "tutorial/tutorial_manager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/game_controller.h"
#include "riding/player_controller.h"
#include "tests/support/test_engine.h"

namespace test {
namespace {

using State = GameController::GameState;
using Phase = TutorialManager::tutoPhase;

// These must match the lines in tutorial_manager.cpp character for character; the constants there
// sit in an unnamed namespace and cannot be used from here.
constexpr const char* kThrottleText = "按下屏幕发动车辆 !";
constexpr const char* kFlipText = "在空中时按屏幕翻转车辆 !";
constexpr const char* kEndText = "恭喜你已经知道怎么玩了，点击开始吧 !";

/// Every value the black image's alpha takes, with the rider's state and the scaled time when
/// it was first seen. Looking at every fixed step and every frame sees each write of the fade.
struct FadeProbe : engine::Behaviour {
    struct Seen {
        float alpha;
        bool dead;
        double time;
    };
    engine::Image* image = nullptr;
    std::vector<Seen> seen;

    void FixedUpdate() override { Look(); }
    void Update() override { Look(); }
    void Look() {
        const float alpha = image->Alpha();
        // Only a change is recorded, so seen[0] is the alpha at the first look and each later
        // entry is one visible step; an alpha written twice between two looks counts once, with
        // its last value.
        if (seen.empty() || seen.back().alpha != alpha) {
            seen.push_back({alpha, PlayerController::isDead, GetEngine().GetTime().FixedTime()});
        }
    }
};

class TutorialManagerTest : public ::testing::Test {
protected:
    TutorialManagerTest() {
        GameController::ResetGameState();
        GameController::gameState = State::TUTORIAL;

        engine::World& world = host.World();
        engine::SceneObject& bike = world.CreateObject("Bike");
        bike.SetTag("Player");
        rider = &bike.AddComponent<PlayerController>();
        text = &world.CreateObject("T_Tuto").AddComponent<engine::Text>();
        black = &world.CreateObject("BlackScreen").AddComponent<engine::Image>();
        // The alpha of 0.8 shows that Start clears it, and three different colour parts show that
        // it leaves them alone.
        black->SetColor({0.1f, 0.2f, 0.3f, 0.8f});
        tutorial = &world.CreateObject("Tutorial").AddComponent<TutorialManager>();
        // Both are set before the first frame, because Start runs in that frame and reads them.
        tutorial->T_Tuto = text;
        tutorial->BlackScreen = black;
        // Frozen from the outset, so the scale tells a test whether a press resumed the scene.
        host->GetTime().SetTimeScale(0.0f);
        host.Frames(1);
    }

    // Pointer down in one frame and up in the next, so each call also moves the scene on by two
    // frames.
    void Press() {
        engine::FrameInput input;
        input.events.push_back({engine::InputEvent::Type::PointerDown, engine::Vec2{540, 500}});
        host.Frame(input);
        engine::FrameInput release;
        release.events.push_back({engine::InputEvent::Type::PointerUp, std::nullopt});
        host.Frame(release);
    }

    float TimeScale() { return host->GetTime().TimeScale(); }

    TestEngine host;
    PlayerController* rider = nullptr;
    engine::Text* text = nullptr;
    engine::Image* black = nullptr;
    TutorialManager* tutorial = nullptr;
};

TEST_F(TutorialManagerTest, StartsWithTheFirstLineAndAClearBlackImageOfTheSameColour) {
    EXPECT_EQ(tutorial->PC, rider);
    EXPECT_EQ(text->GetText(), kThrottleText);
    const engine::Color colour = black->GetColor();
    EXPECT_EQ(colour.a, 0.0f);
    EXPECT_EQ(colour.r, 0.1f);
    EXPECT_EQ(colour.g, 0.2f);
    EXPECT_EQ(colour.b, 0.3f);
}

TEST_F(TutorialManagerTest, APressResumesEachPhaseAndTheLaterPhasesKeepWritingTheirLine) {
    // In THROTTLE only Start writes the line, so a foreign text survives there, while FLIP and END
    // overwrite it in every frame. END comes last because its press starts a fade that goes on to
    // end the tutorial state.
    const struct {
        Phase phase;
        const char* line;
    } cases[] = {{Phase::THROTTLE, "written by someone else"},
                 {Phase::FLIP, kFlipText},
                 {Phase::END, kEndText}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.phase));
        TutorialManager::tutorialPhase = c.phase;
        host->GetTime().SetTimeScale(0.0f);
        text->SetText("written by someone else");
        host.Frames(3);
        EXPECT_EQ(TimeScale(), 0.0f) << "frozen until a press";
        EXPECT_EQ(text->GetText(), c.line);
        Press();
        EXPECT_FLOAT_EQ(TimeScale(), 1.3f);
        EXPECT_EQ(text->GetText(), c.line);
    }
    EXPECT_GT(black->Alpha(), 0.0f) << "the press in END starts the fade";
}

TEST_F(TutorialManagerTest, OutsideTheTutorialNothingHappens) {
    GameController::gameState = State::GAME;
    // END is the phase with the most to do: without the state check the press would resume time,
    // replace the text and start the fade.
    TutorialManager::tutorialPhase = Phase::END;
    text->SetText("run");
    Press();
    host.Frames(5);
    EXPECT_EQ(TimeScale(), 0.0f);
    EXPECT_EQ(text->GetText(), "run");
    EXPECT_EQ(black->Alpha(), 0.0f);
}

TEST_F(TutorialManagerTest, FadesToBlackIn44StepsHoldsTwoSecondsAndFadesBackIn44) {
    auto& probe = host.World().CreateObject("Probe").AddComponent<FadeProbe>();
    probe.image = black;
    TutorialManager::tutorialPhase = Phase::END;
    Press();
    // The 88 steps of 0.02 s and the hold take about 3.8 s of scaled time; 400 frames at scale 1.3
    // give about 8.7 s (400 / 60 * 1.3).
    host.Frames(400);

    const std::vector<FadeProbe::Seen>& seen = probe.seen;
    ASSERT_EQ(seen.size(), 1u + 44u + 44u) << "0, 44 steps up, 44 steps down";
    // Each step covers a tenth of what is left to 1, giving 0.1, 0.19, 0.271 and so on; the
    // tolerance takes up float rounding.
    for (int step = 1; step <= 43; ++step) {
        EXPECT_NEAR(seen[step].alpha, 1.0f - std::pow(0.9f, step), 1e-4f) << "step " << step;
    }
    // The 44th step computes about 0.9903, which is over 0.99, and the routine sets 1 before it
    // yields, so the probe never sees the value between.
    EXPECT_EQ(seen[44].alpha, 1.0f);
    // On the way back step 43 leaves about 0.0108; the 44th would give 0.0097, below 0.01, and is
    // written as 0.
    for (int step = 1; step <= 43; ++step) {
        EXPECT_NEAR(seen[44 + step].alpha, std::pow(0.9f, step), 1e-4f) << "back, step " << step;
    }
    EXPECT_EQ(seen.back().alpha, 0.0f);

    // The death needs an alpha above 0.5: step 6 reaches about 0.469 and step 7 about 0.522. Index
    // 0 is the clear image, so the index equals the step.
    EXPECT_FALSE(seen[6].dead);
    EXPECT_TRUE(seen[7].dead) << "the rider dies at the 7th step";
    EXPECT_EQ(GameController::COUNT, 1);
    EXPECT_EQ(GameController::gameState, State::DEAD);

    // After writing 1 the routine waits for one more fixed step and then for 2 s; the upper bound
    // leaves room for that step and for rounding up to the next.
    const double held = seen[45].time - seen[44].time;
    EXPECT_GE(held, 2.0);
    EXPECT_LE(held, 2.0 + 2 * 0.02 + 1e-6) << "two seconds of scaled time, to the next step";
    // The colour itself is kept by every write.
    EXPECT_EQ(black->GetColor().r, 0.1f);
    EXPECT_EQ(black->GetColor().b, 0.3f);
}

TEST_F(TutorialManagerTest, FurtherPressesBeforeTheDeathRunMoreFadesButTheRiderDiesOnce) {
    TutorialManager::tutorialPhase = Phase::END;
    Press();
    Press();  // still TUTORIAL: a second fade
    // Two copies step the same alpha, so together they go from 0 to 0.19 in one fixed step. This
    // makes sure the death has not come yet, since a press after it would start no fade.
    ASSERT_EQ(GameController::gameState, State::TUTORIAL);
    Press();
    host.Frames(600);
    // More than one copy may step past 0.5, but each checks isDead before it calls Die.
    EXPECT_EQ(GameController::COUNT, 1);
    EXPECT_EQ(black->Alpha(), 0.0f) << "every copy has finished its way back";
}

}  // namespace
}  // namespace test
