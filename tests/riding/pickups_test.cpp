/*
 * Checks gems, boost areas and spinners in the riding scene by placing one object at the bike or
 * on its own and stepping the engine. The bike has several colliders, so one pickup can receive
 * several trigger entries in a step; the gem and one-shot boost tests require a single effect all
 * the same. Boosts are measured as the change in the bike's total momentum, which needs it
 * floating without drag and steps of a known length.
 */
#include <memory>

#include <gtest/gtest.h>

#include "engine/physics/colliders.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "riding/gem_behavior.h"
#include "riding/push_power_up.h"
#include "riding/rotate_script.h"
#include "tests/riding/riding_fixture.h"

namespace test {
namespace {

/// Counts the trigger entries its object receives into a counter the test owns.
class TriggerCounter : public engine::Behaviour {
public:
    // The counter is held by reference, so it must outlive the object this component sits on.
    explicit TriggerCounter(int& count) : count_(count) {}
    void OnTriggerEnter(const engine::Contact&) override { ++count_; }

private:
    int& count_;
};

class PickupsTest : public RidingTest {
protected:
    engine::SceneObject& Gem(engine::Vec2 at, int& entries) {
        engine::SceneObject& gem = host.World().CreateObject("Gem");
        gem.SetTag("Gem");
        gem.GetTransform().SetPosition(at);
        auto& trigger = gem.AddComponent<engine::CircleCollider>();
        trigger.SetRadius(0.3f);
        trigger.SetTrigger(true);
        gem.AddComponent<engine::SpriteRenderer>();
        gem.AddComponent<engine::ParticleSystem>();
        gem.AddComponent<GemBehavior>();
        gem.AddComponent<TriggerCounter>(entries);
        return gem;
    }

    /// Runs steps of exactly one fixed step each, at time scale 1.
    void Steps(int count) {
        // The run's time scale of 1.3 with 1/60 s frames would not give one step per frame, and
        // pushes could not be counted by frames.
        host->GetTime().SetTimeScale(1.0f);
        engine::FrameInput input;
        input.realDelta = engine::Time::kFixedDeltaTime;
        for (int i = 0; i < count; ++i) {
            host.Frame(input);
        }
    }

    /// The bike's momentum: frame and wheels.
    engine::Vec2 Momentum() const {
        // The joints' forces between frame and wheels cancel out in the sum, so only outside
        // forces such as a boost change it.
        engine::Vec2 sum;
        for (const engine::Rigidbody* body :
             {bike->GetComponent<engine::Rigidbody>(), &WheelBody(0), &WheelBody(1)}) {
            sum += body->Velocity() * body->Mass();
        }
        return sum;
    }

    /// The bike floating still with nothing slowing it, inside a boost area of 1 N to the right.
    PushPowerUp& FloatInABoost(bool once) {
        Frames(1);
        Float();
        pc->SetKinematic(false);
        Steps(2);
        // Wheel drag would eat into the momentum that the tests compare with whole pushes.
        WheelBody(0).SetLinearDrag(0.0f);
        WheelBody(1).SetLinearDrag(0.0f);
        bike->GetComponent<engine::Rigidbody>()->SetAngularDrag(0.0f);
        engine::SceneObject& area =
            Box(bike->GetTransform().Position(), {4.0f, 4.0f}, "Boost", true);
        auto& push = area.AddComponent<PushPowerUp>();
        push.boostForce = 1.0f;
        push.direction = {1.0f, 0.0f};
        push.canDisable = once;
        return push;
    }

    // Tied to the boostForce of 1 set in FloatInABoost; change both together.
    static constexpr float kPush = 1.0f * engine::Time::kFixedDeltaTime;  // N s per push
};

TEST_F(PickupsTest, AGemTouchedByTwoCollidersCountsOnce) {
    StartRun();
    Press();  // riding into it
    Frames(5);
    const int balance = GameController::GEMS;
    int entries = 0;
    Gem(bike->GetTransform().TransformPoint({0.0f, 0.1f}), entries);
    Frame();
    // Guards the point of the test: with a single entry, counting the gem once would prove
    // nothing.
    EXPECT_GE(entries, 2);  // the body box and the chassis
    EXPECT_EQ(GameController::GEMS, balance + 1);
    EXPECT_EQ(GameController::CURR_GEMS, 1);
    EXPECT_EQ(pc->gemsCollectedThisRace, 1);
    EXPECT_TRUE(sounds->Gem->IsPlaying());
    EXPECT_EQ(host.World().FindWithTag("Gem"), nullptr);

    // A second gem must count again, so the guard against double counting belongs to one gem and
    // does not stay on.
    int second = 0;
    Gem(bike->GetTransform().TransformPoint({0.0f, 0.1f}), second);
    Frame();
    EXPECT_EQ(GameController::GEMS, balance + 2);
    EXPECT_EQ(GameController::CURR_GEMS, 2);
    EXPECT_EQ(pc->gemsCollectedThisRace, 2);
}

TEST_F(PickupsTest, AContinuousBoostPushesOncePerColliderInsideEachStep) {
    FloatInABoost(false);
    Steps(1);  // the entries, whose pushes act in the next step
    const engine::Vec2 before = Momentum();
    // Four colliders over 10 steps give 40 pushes; dividing by 10 * kPush leaves the 4 per step.
    Steps(10);
    // Body box, chassis and one collider per wheel.
    EXPECT_NEAR((Momentum() - before).x / (10 * kPush), 4.0f, 0.01f);
}

TEST_F(PickupsTest, AOneShotBoostPushesOnceEvenWhenEnteredAgain) {
    PushPowerUp& push = FloatInABoost(true);
    // Taken before the first step inside the area, so the one push of the entry falls within the
    // measurement.
    const engine::Vec2 before = Momentum();
    Steps(10);
    EXPECT_NEAR((Momentum() - before).x, kPush, 1e-5f);
    EXPECT_TRUE(push.powerUpAdded);

    // The area reaches 2 units above its centre, so 20 units up is well outside. The 3 steps there
    // let the colliders leave, which makes the return a fresh entry.
    bike->GetTransform().SetPosition(bike->GetTransform().Position() + engine::Vec2{0.0f, 20.0f});
    Steps(3);
    bike->GetTransform().SetPosition(push.GetTransform().Position());
    Steps(10);
    // Still measured from the start: moving the bike by its transform adds no momentum, and a
    // second push would show as 2 * kPush.
    EXPECT_NEAR((Momentum() - before).x, kPush, 1e-5f);
}

TEST_F(PickupsTest, ASpinnerTurnsByItsAngleEveryFrameWhateverTheTimeScale) {
    engine::SceneObject& decor = host.World().CreateObject("Spinner");
    auto& spin = decor.AddComponent<RotateScript>();
    spin.RotationVector = {0.0f, 0.0f, 1.0f};
    spin.angle = 3.0f;
    // At scale 0 a turn based on scaled time would stay at 0; 10 frames of 3 degrees must still
    // give 30.
    host->GetTime().SetTimeScale(0.0f);
    Frames(10);
    EXPECT_NEAR(decor.GetTransform().Rotation(), 30.0f, 1e-4f);
}

}  // namespace
}  // namespace test
