/*
 * Checks how wheel contacts with objects tagged "Road" feed the static groundedWheels count, and
 * when a wheel touching an enemy ends the run. Each test lays extra pieces or boxes into the
 * riding scene, moves or rolls the bike onto them, steps frames and reads the static player state.
 * The road pieces added here lie at y = 10, clear of the scene's own road at y = 0.
 */
#include <string>

#include <gtest/gtest.h>

#include "riding/ground_detection.h"
#include "tests/riding/riding_fixture.h"
#include "tests/support/game_state_name.h"

namespace test {
namespace {

using State = GameController::GameState;

class GroundDetectionTest : public RidingTest {};

TEST_F(GroundDetectionTest, CountsTheWheelsOnTheRoadOnly) {
    StartRun();
    EXPECT_EQ(PlayerController::groundedWheels, 2);

    // One wheel on something that is not road.
    Road(40.0f, 50.0f, 10.0f, "Road");
    Road(50.0f, 60.0f, 10.0f, "Kerb");
    bike->GetTransform().SetPosition({50.0f, 10.0f + kRideHeight});
    Frames(30);
    EXPECT_EQ(PlayerController::groundedWheels, 1);
    // The joint between the pieces is under the bike's middle, so wheel 0, the front one, stands
    // on the kerb and wheel 1 on the road.
    EXPECT_FALSE(Wheel(0).GetComponent<GroundDetection>()->alreadyGrounded);
    EXPECT_TRUE(Wheel(1).GetComponent<GroundDetection>()->alreadyGrounded);

    Float();
    Frames(2);
    EXPECT_EQ(PlayerController::groundedWheels, 0);
}

TEST_F(GroundDetectionTest, AWheelOnARoadJointStaysCounted) {
    // Two road pieces overlap under the bike: leaving one keeps the wheel counted on the other.
    Road(-40.0f, 0.0f, 10.0f, "Road");
    Road(-2.0f, 40.0f, 10.0f, "Road");
    bike->GetTransform().SetPosition({-3.0f, 10.0f + kRideHeight});
    StartRun();
    // Rolling freely across, the motors off.
    for (engine::Rigidbody* body :
         {bike->GetComponent<engine::Rigidbody>(), &WheelBody(0), &WheelBody(1)}) {
        body->SetVelocity({3.0f, 0.0f});
        body->SetLinearDrag(0.0f);
    }
    for (int i = 0; i < 2; ++i) {
        // The spin matches a ground speed of 3, so the wheels roll without slipping; it is
        // negative because rolling to the right turns them clockwise.
        WheelBody(i).SetAngularVelocity(-3.0f / content::bike::kWheelRadius * engine::kRadToDeg);
    }
    for (int i = 0; i < 90; ++i) {
        Frame();
        ASSERT_EQ(PlayerController::groundedWheels, 2) << "frame " << i;
    }
    // At 3 units per second, 90 frames at time scale 1.3 cover up to 5.85 units from x = -3. A
    // bike that never moved would pass the loop without crossing the joint.
    EXPECT_GT(bike->GetTransform().Position().x, 1.0f);
}

struct WheelEnemyCase {
    State state;
    bool dies;
};

void PrintTo(const WheelEnemyCase& c, std::ostream* out) {
    PrintTo(c.state, out);
}

class WheelEnemyTest : public GroundDetectionTest,
                       public ::testing::WithParamInterface<WheelEnemyCase> {};

TEST_P(WheelEnemyTest, AWheelOnAnEnemyKillsOnlyDuringARun) {
    StartRun(GetParam().state);
    // Capturing starts before the enemy is placed, so a message logged on the first contact is
    // caught.
    LogCapture log(host->GetLog());
    const engine::Vec2 at = bike->GetTransform().Position();
    Box(at + engine::Vec2{1.05f, -0.6f}, {0.2f, 0.2f}, "Enemy");
    Nudge();
    Frame();
    EXPECT_EQ(PlayerController::isDead, GetParam().dies);
    EXPECT_EQ(log.Contains("Dead"), GetParam().dies);
}

INSTANTIATE_TEST_SUITE_P(States, WheelEnemyTest,
                         ::testing::Values(WheelEnemyCase{State::GAME, true},
                                           WheelEnemyCase{State::TUTORIAL, false},
                                           WheelEnemyCase{State::MENU, false}),
                         [](const auto& info) { return StateCaseName(info); });

}  // namespace
}  // namespace test
