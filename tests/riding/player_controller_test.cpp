/*
 * Drives the player controller through whole rides: throttle and turning, flip counting, crashes,
 * the game-over step and tutorial markers. Tests start a run on the road or floating in the air,
 * then press, release or set the bike's rotation directly, step frames and read the controller,
 * its wheel joints and the static game state. The run's time scale of 1.3 shortens delays counted
 * in frames, so expected frame counts are worked out from it. Parameterised suites repeat one
 * scenario over several game states or angle sequences.
 */
#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/physics/colliders.h"
#include "engine/render/camera.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "riding/particle_system_manager.h"
#include "riding/random_color_setter.h"
#include "tests/riding/riding_fixture.h"
#include "tests/support/game_state_name.h"

namespace test {
namespace {

using State = GameController::GameState;

class PlayerControllerTest : public RidingTest {
protected:
    /// A run started with the bike floating still, far from the road.
    void StartRunInTheAir() {
        Frames(1);
        Float();
        // Two frames are enough, as there is no road to settle on.
        StartRun(State::GAME, 2);
        ASSERT_EQ(PlayerController::groundedWheels, 0);
    }

    std::vector<engine::WheelJoint*> Joints() const { return {pc->WheelOne, pc->WheelTwo}; }
};

TEST_F(PlayerControllerTest, PressingInTheAirOnlySetsDragAndHoldingAQuarterSecondTurnsTheBike) {
    StartRunInTheAir();
    const float start = Angle();
    Press();
    // Press runs one frame itself, so its effects can be read at once.
    EXPECT_EQ(WheelBody(0).LinearDrag(), 1.0f);
    EXPECT_EQ(WheelBody(1).LinearDrag(), 1.0f);
    EXPECT_FALSE(pc->WheelOne->UseMotor());
    EXPECT_NEAR(Angle(), start, 1e-3f);

    // 0.25 s of scaled time at time scale 1.3 is 11.5 frames of 1/60 s.
    int held = 0;
    // The cap of 60 makes a bike that never turns fail the check below instead of looping for
    // ever.
    while (std::abs(Angle() - start) < 1e-3f && held < 60) {
        Frame();
        ++held;
    }
    // After 11 frames 0.238 s have passed, after 12 it is 0.26 s, so the twelfth is the first to
    // turn the bike.
    EXPECT_EQ(held, 12);
    for (int i = 0; i < 5; ++i) {
        const float before = Angle();
        Frame();
        EXPECT_NEAR(Angle() - before, pc->flipTorque, 1e-3f);
    }
    EXPECT_FALSE(pc->WheelOne->UseMotor());
}

TEST_F(PlayerControllerTest, HoldingOnTheRoadDrivesAndReleasingLetsTheWheelsRoll) {
    StartRun();
    ASSERT_EQ(PlayerController::groundedWheels, 2);
    // Released on the road: the released colliders.
    EXPECT_TRUE(pc->F_Wheel_cy->Enabled());
    EXPECT_FALSE(pc->F_Wheel_cx->Enabled());

    Press();
    Frames(10);
    for (engine::WheelJoint* joint : Joints()) {
        EXPECT_TRUE(joint->UseMotor());
        EXPECT_EQ(joint->MotorSpeed(), pc->Speed);
        EXPECT_EQ(joint->MaxMotorTorque(), 1000.0f);
    }
    // Each wheel has two colliders and exactly one is on: cx while the throttle is held, cy once
    // it is released on the road.
    EXPECT_TRUE(pc->F_Wheel_cx->Enabled() && pc->R_Wheel_cx->Enabled());
    EXPECT_FALSE(pc->F_Wheel_cy->Enabled() || pc->R_Wheel_cy->Enabled());
    EXPECT_TRUE(sounds->Throttle->IsPlaying());
    EXPECT_EQ(sounds->Throttle->Volume(), 1.0f);
    EXPECT_GT(bike->GetTransform().Position().x, 0.1f);

    Release();
    for (engine::WheelJoint* joint : Joints()) {
        EXPECT_FALSE(joint->UseMotor());
        EXPECT_EQ(joint->MotorSpeed(), 0.0f);
    }
    EXPECT_TRUE(pc->F_Wheel_cy->Enabled() && pc->R_Wheel_cy->Enabled());
    EXPECT_FALSE(pc->F_Wheel_cx->Enabled() || pc->R_Wheel_cx->Enabled());
    // One frame after the release the sound has dropped by a tenth instead of stopping; the next
    // press must bring it back to full volume from there.
    EXPECT_NEAR(sounds->Throttle->Volume(), 0.9f, 1e-6f);

    Press();
    EXPECT_TRUE(pc->F_Wheel_cx->Enabled() && pc->R_Wheel_cx->Enabled());
    EXPECT_TRUE(pc->WheelOne->UseMotor());
    EXPECT_EQ(sounds->Throttle->Volume(), 1.0f);
}

TEST_F(PlayerControllerTest, TheEngineSoundNeedsBothWheelsOnTheRoad) {
    // The rear wheel on the road, the front one on a kerb that is not road.
    Road(40.0f, 50.0f, 10.0f, "Road");
    Road(50.0f, 60.0f, 10.0f, "Kerb");
    bike->GetTransform().SetPosition({50.0f, 10.0f + kRideHeight});
    StartRun();
    ASSERT_EQ(PlayerController::groundedWheels, 1);
    Press();
    Frames(3);
    // One wheel on the road is enough for the motor, but not for the sound.
    EXPECT_TRUE(pc->WheelOne->UseMotor());
    EXPECT_FALSE(sounds->Throttle->IsPlaying());
}

// One sequence of absolute rotations in degrees, applied one per frame, and the whole flips it
// must count.
struct FlipCase {
    const char* name;
    std::vector<float> angles;
    int flips;
};

/// Failures and test lists show the case by its name.
void PrintTo(const FlipCase& c, std::ostream* out) {
    *out << c.name;
}

class FlipCountTest : public PlayerControllerTest,
                      public ::testing::WithParamInterface<FlipCase> {};

TEST_P(FlipCountTest, CountsEveryCrossingOfTheVerticalAsHalfATurn) {
    StartRunInTheAir();
    // Setting the rotation directly fixes the angle each frame sees, with no dependence on how
    // fast the bike would turn.
    for (float angle : GetParam().angles) {
        bike->GetTransform().SetRotation(angle);
        Frame();
    }
    EXPECT_EQ(pc->flipsMadeThisRace, GetParam().flips);
}

// Lists the angles from 0 to `to` inclusive; the small tolerance keeps rounding from dropping the
// last one. Step must have the sign of `to` and must not be 0, or the loop never ends. Steps(360,
// 30) gives 13 angles.
std::vector<float> Steps(float to, float step) {
    std::vector<float> angles;
    for (float a = 0.0f; std::abs(a) <= std::abs(to) + 1e-3f; a += step) {
        angles.push_back(a);
    }
    return angles;
}

// The vertical is passed at 90 degrees and every 180 from there, and two passes in either
// direction make one flip. A backflip passes 90 and 270, which is 1 flip; rocking 0, 100, 80, 100,
// 80 passes 90 four times, which is 2.
INSTANTIATE_TEST_SUITE_P(
    Sequences, FlipCountTest,
    ::testing::Values(FlipCase{"backflip", Steps(360.0f, 30.0f), 1},
                      FlipCase{"frontflip", Steps(-360.0f, -30.0f), 1},
                      FlipCase{"two_backflips", Steps(720.0f, 45.0f), 2},
                      FlipCase{"wheelie_past_the_vertical", {0, 60, 100, 60, 0}, 1},
                      FlipCase{"wheelie_short_of_the_vertical", {0, 60, 85, 60, 0}, 0},
                      FlipCase{"half_turn", {0, 100, 180}, 0},
                      FlipCase{"half_turn_and_back", {0, 100, 180, 80, 0}, 1},
                      FlipCase{"rocking_across_the_vertical", {0, 100, 80, 100, 80}, 2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayerControllerTest, AFlipShowsTheCountWithTheFlipSoundAndABump) {
    StartRunInTheAir();
    // The peak is followed through both loops, because the bump can begin while the bike is still
    // being turned.
    int largest = 0;
    for (float angle : Steps(360.0f, 30.0f)) {
        bike->GetTransform().SetRotation(angle);
        Frame();
        largest = std::max(largest, flipText->FontSize());
    }
    EXPECT_EQ(flipText->GetText(), "1");
    EXPECT_TRUE(sounds->Flip->IsPlaying());
    for (int i = 0; i < 60; ++i) {
        Frame();
        largest = std::max(largest, flipText->FontSize());
    }
    // The text swells from its resting size of 80 to 200 and must be back at 80 within the 60
    // frames.
    EXPECT_EQ(largest, 200);
    EXPECT_EQ(flipText->FontSize(), kRestingFontSize);
}

TEST_F(PlayerControllerTest, ACrashUpsideDownCarriesNoHalfTurnIntoTheNextRun) {
    StartRunInTheAir();
    bike->GetTransform().SetRotation(180.0f);
    Frame();
    pc->Die();
    // Longer than the 116 frames the game-over step takes to arrive, so the death is over by then.
    Frames(150);
    ASSERT_FALSE(PlayerController::isDead);
    // The next run, as the game controller starts it: upright at the start.
    bike->GetTransform().SetRotation(0.0f);
    GameController::gameState = State::GAME;
    Frame();
    bike->GetTransform().SetRotation(100.0f);
    Frame();
    // Tilting to 100 degrees passes the vertical once, worth 180. A half turn left over from the
    // crash would make it 360 and count a flip.
    EXPECT_EQ(pc->flipsMadeThisRace, 0);
    EXPECT_EQ(pc->totalRotation, 180.0f);
}

// What hitting the road with the rider's body must do in one game state: kill, put the bike
// upright, or neither.
struct BodyHitCase {
    State state;
    bool dies;
    bool righted;
};

void PrintTo(const BodyHitCase& c, std::ostream* out) {
    PrintTo(c.state, out);
}

class BodyHitTest : public PlayerControllerTest,
                    public ::testing::WithParamInterface<BodyHitCase> {};

TEST_P(BodyHitTest, LandingOnTheRiderActsByState) {
    StartRun(GetParam().state);
    // Upside down, the rider's box 0.2 above the road.
    bike->GetTransform().SetRotation(180.0f);
    bike->GetTransform().SetPosition({0.0f, 1.2f});
    // Holds the position just before the last frame run, so the height gained by righting is
    // measured over that single frame.
    engine::Vec2 before;
    // Stops at death or as soon as the bike is upright. In the states where neither happens it
    // runs all 30 frames, giving a wrong reaction time to show.
    for (int i = 0; i < 30 && !PlayerController::isDead && std::abs(Angle()) > 1.0f; ++i) {
        before = bike->GetTransform().Position();
        Frame();
    }
    EXPECT_EQ(PlayerController::isDead, GetParam().dies);
    EXPECT_EQ(GameController::gameState, GetParam().dies ? State::DEAD : GetParam().state);
    // In the tutorial the bike is put upright one unit higher; elsewhere it stays on its back.
    EXPECT_EQ(std::abs(Angle()) < 1.0f, GetParam().righted);
    if (GetParam().righted) {
        EXPECT_NEAR(bike->GetTransform().Position().y - before.y, 1.0f, 0.1f);
    }
}

INSTANTIATE_TEST_SUITE_P(States, BodyHitTest,
                         ::testing::Values(BodyHitCase{State::GAME, true, false},
                                           BodyHitCase{State::TUTORIAL, false, true},
                                           BodyHitCase{State::MENU, false, false},
                                           BodyHitCase{State::SHOP, false, false}),
                         [](const auto& info) { return StateCaseName(info); });

// The parameter is the state alone, since the outcome is the same in all of them.
class EnemyTest : public PlayerControllerTest, public ::testing::WithParamInterface<State> {};

TEST_P(EnemyTest, AnEnemyUnderTheFrameKillsInAnyState) {
    StartRun(GetParam());
    const engine::Vec2 at = bike->GetTransform().Position();
    // Small and centred below the bike's origin, so it meets the frame and not a wheel; a wheel on
    // an enemy kills only in GAME.
    Box(at + engine::Vec2{0.0f, -0.25f}, {0.4f, 0.08f}, "Enemy");
    Nudge();
    Frame();
    EXPECT_TRUE(PlayerController::isDead);
    EXPECT_EQ(GameController::gameState, State::DEAD);
}

INSTANTIATE_TEST_SUITE_P(States, EnemyTest,
                         ::testing::Values(State::MENU, State::GAME, State::TUTORIAL, State::SHOP),
                         [](const auto& info) { return StateName(info.param); });

TEST_F(PlayerControllerTest, DeathBooksTheRunAndThrowsTheWheelsOff) {
    // The first frame lets the components start before the saved values are replaced;
    // LoadStatsValues then brings the static statistics in line with them.
    Frames(1);
    prefs->SaveRacesPlayed(4);
    prefs->SaveTotalScore(100);
    prefs->SaveAverageScore(25);
    prefs->SaveTotalFlips(6);
    stats->LoadStatsValues();
    StartRun();
    Press();
    Frames(10);
    // Set after the ride and right before Die, so nothing gathered on the way changes the sums.
    pc->gemsCollectedThisRace = 3;
    pc->flipsMadeThisRace = 2;
    GameController::SCORE = 40;

    pc->Die();
    // Read with no frame in between, so Die itself must do the booking. The average is the new
    // total over the new count: (100 + 40) / (4 + 1) = 28.
    EXPECT_EQ(prefs->LoadRacesPlayed(), 5);
    EXPECT_EQ(prefs->LoadTotalScore(), 140);
    EXPECT_EQ(prefs->LoadAverageScore(), 28);
    EXPECT_EQ(prefs->LoadTotalFlips(), 8);
    EXPECT_EQ(prefs->LoadTotalGems(), 1003);  // the balance loaded as the gems statistic, + 3
    EXPECT_EQ(StatsManager::racesPlayed, 5);
    EXPECT_EQ(StatsManager::totalGems, 1000);  // reloaded from the balance

    EXPECT_TRUE(PlayerController::isDead);
    EXPECT_EQ(GameController::gameState, State::DEAD);
    EXPECT_EQ(GameController::COUNT, 1);
    EXPECT_EQ(pc->gemsCollectedThisRace, 0);
    EXPECT_EQ(pc->flipsMadeThisRace, 0);
    EXPECT_EQ(pc->totalRotation, 0.0f);
    EXPECT_EQ(WheelBody(0).LinearDrag(), 100.0f);
    EXPECT_EQ(WheelBody(1).LinearDrag(), 100.0f);
    EXPECT_FALSE(pc->WheelOne->IsAttached());
    EXPECT_FALSE(pc->WheelTwo->IsAttached());
    EXPECT_FALSE(sounds->Throttle->IsPlaying());
    EXPECT_TRUE(sounds->Explode->IsPlaying());
    for (engine::ParticleSystem* system : pc->PSM->DieParticleSystems) {
        EXPECT_TRUE(system->IsPlaying());
    }
}

TEST_F(PlayerControllerTest, TheGameOverStepComesTwoAndAHalfScaledSecondsAfterTheDeath) {
    // The scene has no background of its own, so the colour setter and the camera it paints are
    // supplied here, before the run starts.
    engine::SceneObject& backdrop = host.World().CreateObject("Background");
    auto& background = backdrop.AddComponent<engine::Camera>();
    pc->RCS = &backdrop.AddComponent<RandomColorSetter>();
    pc->RCS->Background = &background;
    StartRun();
    Press();
    Frames(30);
    // A text other than "0" makes the reset by the game-over step visible.
    flipText->SetText("3");
    pc->Die();

    // At time scale 1.3, 2.5 s of scaled time are 115.4 frames of 1/60 s.
    Frames(115);
    EXPECT_TRUE(PlayerController::isDead);
    EXPECT_EQ(flipText->GetText(), "3");
    // 115 frames make 2.492 s of scaled time and this one makes 2.513 s, so the step must fall
    // exactly here.
    Frame();
    EXPECT_FALSE(PlayerController::isDead);
    EXPECT_EQ(flipText->GetText(), "0");
    EXPECT_TRUE(sounds->BackToMenu->IsPlaying());
    const std::vector<engine::Color> colours = {{0, 23 / 255.0f, 1, 1},
                                                {1, 0, 0, 1},
                                                {251 / 255.0f, 0, 1, 1},
                                                {0, 1, 213 / 255.0f, 1},
                                                {101 / 255.0f, 1, 0, 1}};
    // The colour is picked at random, so the test accepts any of the five.
    EXPECT_NE(std::find(colours.begin(), colours.end(), background.BackgroundTop()), colours.end());

    // The wheels are back on their axles, joined again.
    Frame();
    EXPECT_TRUE(pc->WheelOne->IsAttached());
    EXPECT_TRUE(pc->WheelTwo->IsAttached());
    const engine::Vec2 axle = bike->GetTransform().TransformPoint(content::bike::kFrontAxle);
    EXPECT_LT((Wheel(0).GetTransform().Position() - axle).Length(), 0.1f);
}

TEST_F(PlayerControllerTest, TutorialMarkersFreezeTimeAndAdvanceThePhaseOnce) {
    StartRun(State::TUTORIAL);
    Press();  // riding into it
    Frames(5);
    // Body box and chassis both enter the marker in the same step.
    Box(bike->GetTransform().Position(), {3.0f, 3.0f}, "TutoStop", true);
    Frame();
    EXPECT_EQ(host->GetTime().TimeScale(), 0.0f);
    // An advance for each collider would already have reached END, the phase the second marker
    // leads to.
    EXPECT_EQ(TutorialManager::tutorialPhase, TutorialManager::tutoPhase::FLIP);
    EXPECT_EQ(host.World().FindWithTag("TutoStop"), nullptr);

    // Time stands still after the first marker and has to run again before the bike can enter
    // another.
    host->GetTime().SetTimeScale(1.3f);  // the player's press
    Box(bike->GetTransform().Position(), {3.0f, 3.0f}, "TutoStop", true);
    Frame();
    EXPECT_EQ(host->GetTime().TimeScale(), 0.0f);
    EXPECT_EQ(TutorialManager::tutorialPhase, TutorialManager::tutoPhase::END);
    // Unlike the first marker, the one that leads to END stays in the world.
    EXPECT_NE(host.World().FindWithTag("TutoStop"), nullptr);
}

}  // namespace
}  // namespace test
