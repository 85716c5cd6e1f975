/*
 * Checks which contact and trigger events behaviours receive, when they come and what they carry.
 * ContactLog components on the objects write the events down while Steps runs the engine, and the
 * tests then compare the recorded sequences and counts. ContactTest adds a motor-driven bike for
 * rolling contacts and for destroying several joined bodies at once. RemovalTest runs one scene
 * through a table of ways to take a collider away, and the last test changes the scene from inside
 * the event handlers.
 */
#include <algorithm>
#include <functional>
#include <ostream>
#include <utility>

#include <gtest/gtest.h>

#include "tests/engine/physics/physics_fixture.h"

namespace {

using engine::BoxCollider;
using engine::CircleCollider;
using engine::Rigidbody;
using engine::SceneObject;
using engine::Vec2;
using engine::WheelJoint;
using test::ContactLog;

class ContactTest : public test::PhysicsTest {
protected:
    // Plain pointers to objects the world owns; they must not be followed once the bike is
    // destroyed.
    struct Bike {
        SceneObject* frame;
        SceneObject* rear;
        SceneObject* front;
    };
    /// A box frame on two motor-driven wheels, standing on the road at x = 0.
    Bike MakeBike() {
        // The wheels hang 0.7 m below the frame, at y = 0.3. With a radius of 0.3 they just touch
        // a road at y = 0.
        SceneObject& frame = Object("frame", {0.0f, 1.0f});
        frame.SetTag("Player");
        auto& body = frame.AddComponent<Rigidbody>();
        frame.AddComponent<BoxCollider>().SetSize({2.0f, 0.4f});
        Bike bike{&frame, nullptr, nullptr};
        // The sign of x picks both the name and the pointer to fill: the negative side is the
        // rear.
        for (float x : {-0.8f, 0.8f}) {
            // As children of the frame, the wheels go along when the frame is moved by code and
            // are destroyed with it.
            SceneObject& wheel = Object(x < 0 ? "rear" : "front", {x, -0.7f}, &frame);
            wheel.AddComponent<Rigidbody>();
            wheel.AddComponent<CircleCollider>().SetRadius(0.3f);
            auto& joint = wheel.AddComponent<WheelJoint>();
            joint.SetConnectedBody(&body);
            joint.SetSuspension(4.0f, 0.7f);
            joint.SetUseMotor(true);
            joint.SetMotorSpeed(-720.0f);  // clockwise: forward to the right
            joint.SetMaxMotorTorque(50.0f);
            (x < 0 ? bike.rear : bike.front) = &wheel;
        }
        return bike;
    }
};

TEST_F(ContactTest, DrivenWheelsRollTheBikeAlongTheRoadWithOneContactPerPair) {
    SceneObject& road = Road(-5.0f, 40.0f);
    Bike bike = MakeBike();
    auto& rearLog = bike.rear->AddComponent<ContactLog>();
    auto& roadLog = road.AddComponent<ContactLog>();

    Steps(100);
    // 100 steps are 2 s, so passing x = 3 takes an average of over 1.5 m/s and crosses several of
    // the road's 1 m edges.
    const float x = bike.frame->GetTransform().Position().x;
    EXPECT_GT(x, 3.0f);
    EXPECT_NEAR(bike.frame->GetTransform().Rotation(), 0.0f, 5.0f);

    // Rolling over many edges of the chain is one contact: one Enter, a Stay every step.
    ASSERT_FALSE(rearLog.entries.empty());
    // Refers into the log's vector, which may move its entries as it grows, so it is used only
    // before the next Steps call.
    const ContactLog::Entry& enter = rearLog.entries.front();
    EXPECT_EQ(enter.what, "CollisionEnter");
    EXPECT_EQ(enter.own, bike.rear->GetComponent<CircleCollider>());
    EXPECT_EQ(enter.other, road.GetComponent<engine::EdgeChainCollider>());
    EXPECT_EQ(enter.otherObject, &road);
    EXPECT_EQ(enter.tag, "Road");
    EXPECT_NEAR(enter.point.y, 0.0f, 0.05f);
    EXPECT_LT(enter.normal.y, -0.9f);  // from the wheel towards the road
    EXPECT_EQ(rearLog.Changes(), std::vector<std::string>{"CollisionEnter"});
    // The first Stay comes in the same step as the Enter, hence the + 1: an Enter in step 3 of 100
    // would give 98 Stays.
    EXPECT_EQ(rearLog.Count("CollisionStay"), StepCount() - enter.step + 1);

    // The road hears both wheels, with itself as own and the normal the other way round.
    EXPECT_EQ(roadLog.Count("CollisionEnter"), 2);
    // The "Player" tag is on the frame only. The contact carries the tag of the wheel itself,
    // which has none of its own.
    for (const auto& e : roadLog.entries) {
        EXPECT_TRUE(e.otherObject == bike.rear || e.otherObject == bike.front);
        EXPECT_EQ(e.tag, "Untagged");
        EXPECT_GT(e.normal.y, 0.9f);
    }
    // Both wheels start at the same height and land in the same step, so the road hears exactly
    // twice the Stays of one.
    EXPECT_EQ(roadLog.Count("CollisionStay"), 2 * rearLog.Count("CollisionStay"));

    // Lifting the bike by code takes the wheels with it: the contacts end at the next step.
    const float rearY = bike.rear->GetTransform().Position().y;
    // The frame rides at about y = 1, so going to 6 lifts the bike by about 5 m.
    bike.frame->GetTransform().SetPosition({x, 6.0f});
    Steps(1);
    EXPECT_NEAR(bike.rear->GetTransform().Position().y, rearY + 5.0f, 0.1f);
    EXPECT_EQ(rearLog.Changes(), (std::vector<std::string>{"CollisionEnter", "CollisionExit"}));
    EXPECT_EQ(rearLog.entries.back().other, road.GetComponent<engine::EdgeChainCollider>());
    EXPECT_EQ(roadLog.Count("CollisionExit"), 2);
    const int stays = rearLog.Count("CollisionStay");
    // In 0.1 s the bike falls only about 0.06 m, so it is still far above the road and no new
    // contact can begin.
    Steps(5);
    EXPECT_EQ(rearLog.Count("CollisionStay"), stays);
}

TEST_F(ContactTest, TriggerReportsEveryColliderInsideOncePerStep) {
    SceneObject& area = Object("area", {0.0f, 0.0f});
    area.SetTag("Gem");
    auto& areaBox = area.AddComponent<BoxCollider>();
    // The area spans -2 to 2 both ways. The body's circle at (0, 0.5) and the child's at (0.5,
    // -0.5) lie wholly inside.
    areaBox.SetSize({4.0f, 4.0f});
    areaBox.SetTrigger(true);
    auto& areaLog = area.AddComponent<ContactLog>();

    // A floating body with a collider of its own and one on a child object.
    SceneObject& body = Object("body", {0.0f, 0.5f});
    body.AddComponent<Rigidbody>().SetGravityScale(0.0f);
    auto& own = body.AddComponent<CircleCollider>();
    SceneObject& child = Object("child", {0.5f, -1.0f}, &body);
    auto& childCircle = child.AddComponent<CircleCollider>();
    childCircle.SetRadius(0.25f);
    auto& bodyLog = body.AddComponent<ContactLog>();
    auto& childLog = child.AddComponent<ContactLog>();

    Steps(5);
    EXPECT_EQ(areaLog.Changes(), (std::vector<std::string>{"TriggerEnter", "TriggerEnter"}));
    EXPECT_EQ(areaLog.Count("TriggerStay"), 2 * 5);
    // The order of the two colliders within a step is left open, so they are counted instead of
    // compared one by one.
    std::vector<engine::Collider*> others;
    for (const auto& e : areaLog.entries) {
        others.push_back(e.other);
        EXPECT_EQ(e.own, &areaBox);
        // Trigger events carry no point or normal; both stay at zero.
        EXPECT_EQ(e.point, (Vec2{}));
        EXPECT_EQ(e.normal, (Vec2{}));
    }
    // One Enter and five Stays, the first Stay in the same step as the Enter.
    EXPECT_EQ(std::count(others.begin(), others.end(), &own), 5 + 1);
    EXPECT_EQ(std::count(others.begin(), others.end(), &childCircle), 5 + 1);

    // The child's collider is heard on the child and on the body it belongs to.
    EXPECT_EQ(childLog.Count("TriggerEnter"), 1);
    EXPECT_EQ(childLog.entries.front().own, &childCircle);
    // Two, one for the body's own circle and one for the child's, and so 2 * 5 Stays. The child
    // hears only its own.
    EXPECT_EQ(bodyLog.Count("TriggerEnter"), 2);
    EXPECT_EQ(bodyLog.Count("TriggerStay"), 10);
    EXPECT_EQ(bodyLog.entries.front().tag, "Gem");

    body.GetTransform().SetPosition({10.0f, 0.0f});
    Steps(3);
    EXPECT_EQ(areaLog.Changes(), (std::vector<std::string>{"TriggerEnter", "TriggerEnter",
                                                           "TriggerExit", "TriggerExit"}));
    // Still 10 after three more steps: the step that reports the Exits sends no Stay.
    EXPECT_EQ(areaLog.Count("TriggerStay"), 10);
}

struct RemovalCase {
    const char* name;
    // Gets the world too, because destroying goes through it and not through the object.
    std::function<void(engine::World&, SceneObject& ball)> takeAway;
    bool atOnce;    // the Exit comes inside the call, not at the end of the frame
    int ballExits;  // Exits the ball's own behaviours get (-1: the ball is gone)
};

// googletest finds this by the type's namespace and uses it to print the parameter; without it a
// failure would show the raw bytes of the struct.
void PrintTo(const RemovalCase& c, std::ostream* out) {
    *out << c.name;
}

class RemovalTest : public test::PhysicsTest, public ::testing::WithParamInterface<RemovalCase> {};

TEST_P(RemovalTest, TakingAColliderAwayEndsItsContacts) {
    const RemovalCase& c = GetParam();
    // The ground's top is at y = 0 and the ball's lowest point starts at 0.1. It lands in under 10
    // of the 30 steps, so each case begins with one settled contact.
    SceneObject& ground = Object("ground", {0.0f, -0.5f});
    ground.AddComponent<BoxCollider>().SetSize({10.0f, 1.0f});
    auto& groundLog = ground.AddComponent<ContactLog>();
    SceneObject& ball = Ball("ball", {0.0f, 0.6f});
    ball.SetTag("Ball");
    auto& ballLog = ball.AddComponent<ContactLog>();
    Steps(30);
    ASSERT_EQ(groundLog.Changes(), std::vector<std::string>{"CollisionEnter"});

    c.takeAway(host.World(), ball);
    // Checked before any further step, to tell the removals that end the contact within the call
    // from those that wait for the end of the frame.
    EXPECT_EQ(groundLog.Count("CollisionExit"), c.atOnce ? 1 : 0);
    Steps(1);
    ASSERT_EQ(groundLog.Changes(), (std::vector<std::string>{"CollisionEnter", "CollisionExit"}));
    // The tag must still arrive when the ball itself is being destroyed.
    EXPECT_EQ(groundLog.entries.back().tag, "Ball");
    EXPECT_EQ(groundLog.entries.back().otherObject, &ball);  // compared, never read
    // When the ball is gone its log is gone too, so ballLog must not be touched in that case.
    if (c.ballExits >= 0) {
        EXPECT_EQ(ballLog.Count("CollisionExit"), c.ballExits);
    }
    // Counts the Stays as well, so a contact that lived on unnoticed would show up here.
    const std::size_t seen = groundLog.entries.size();
    Steps(5);
    EXPECT_EQ(groundLog.entries.size(), seen);
}

// Disabling, making kinematic and deactivating end the contact at once, while both Destroy cases
// wait for the end of the frame. A deactivated ball hears no Exit itself, though the ground does.
// The names become parts of the test names, so they must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Physics, RemovalTest,
    ::testing::Values(
        RemovalCase{"DisableCollider",
                    [](engine::World&, SceneObject& b) {
                        b.GetComponent<CircleCollider>()->SetEnabled(false);
                    },
                    true, 1},
        RemovalCase{
            "DisableBody",
            [](engine::World&, SceneObject& b) { b.GetComponent<Rigidbody>()->SetEnabled(false); },
            true, 1},
        RemovalCase{
            "MakeKinematic",
            [](engine::World&, SceneObject& b) { b.GetComponent<Rigidbody>()->SetKinematic(true); },
            true, 1},
        RemovalCase{"Deactivate", [](engine::World&, SceneObject& b) { b.SetActive(false); }, true,
                    0},
        RemovalCase{
            "DestroyCollider",
            [](engine::World& w, SceneObject& b) { w.Destroy(*b.GetComponent<CircleCollider>()); },
            false, 1},
        RemovalCase{"DestroyObject", [](engine::World& w, SceneObject& b) { w.Destroy(b); }, false,
                    -1}),
    [](const auto& info) { return std::string(info.param.name); });

/// Calls `act` with the contact on the first collision it hears.
class OnFirstHit : public engine::Behaviour {
public:
    explicit OnFirstHit(std::function<void(const engine::Contact&)> act) : act_(std::move(act)) {}
    void OnCollisionEnter(const engine::Contact& c) override {
        if (act_) {
            // Empties `act_` before the call, so a second hit, even one that arrives while the
            // handler runs, does nothing. The function taken out lives until the call returns.
            std::exchange(act_, nullptr)(c);
        }
    }

private:
    std::function<void(const engine::Contact&)> act_;
};

TEST_F(ContactTest, HandlersMayDestroyDisableAndCreateDuringDelivery) {
    // The grounds are 3 m wide and 5 m apart with their tops at y = 0, so each visitor meets only
    // its own.
    auto ground = [&](const char* name, float x) -> SceneObject& {
        SceneObject& g = Object(name, {x, -0.5f});
        g.AddComponent<BoxCollider>().SetSize({3.0f, 1.0f});
        g.AddComponent<ContactLog>();
        return g;
    };
    ground("groundA", 0.0f);
    SceneObject& groundB = ground("groundB", 5.0f);
    SceneObject& groundC = ground("groundC", 10.0f);
    ground("groundD", 15.0f);
    auto& world = host.World();

    // Destroys itself and what it hit.
    SceneObject& ballA = Ball("a", {0.0f, 1.0f});
    // Destroy waits for the end of the frame, so both objects still exist while the rest of this
    // step's events are delivered.
    ballA.AddComponent<OnFirstHit>([&](const engine::Contact& c) {
        world.Destroy(ballA);
        world.Destroy(*c.otherObject);
    });
    // Disables what it hit, and falls through.
    SceneObject& ballB = Ball("b", {5.0f, 1.0f});
    ballB.AddComponent<OnFirstHit>([](const engine::Contact& c) { c.other->SetEnabled(false); });
    // A frame whose wheel destroys the whole bike, joint and all.
    Bike bike = MakeBike();
    // MakeBike builds at x = 0, above groundA, so the bike is moved over groundC before the first
    // step. Its wheels then drop 0.5 m.
    bike.frame->GetTransform().SetPosition({10.0f, 1.5f});
    bike.rear->AddComponent<OnFirstHit>(
        [&](const engine::Contact&) { world.Destroy(*bike.frame); });
    // Adds a new body in the middle of the delivery.
    SceneObject& ballD = Ball("d", {15.0f, 1.0f});
    ballD.AddComponent<OnFirstHit>([&](const engine::Contact&) { Ball("late", {15.0f, 3.0f}); });

    Steps(60);
    EXPECT_EQ(world.Find("a"), nullptr);
    EXPECT_EQ(world.Find("groundA"), nullptr);
    EXPECT_EQ(world.Find("frame"), nullptr);
    EXPECT_EQ(world.Find("rear"), nullptr);
    EXPECT_LT(ballB.GetTransform().Position().y, -2.0f);
    EXPECT_EQ(groundB.GetComponent<ContactLog>()->Changes(),
              (std::vector<std::string>{"CollisionEnter", "CollisionExit"}));
    const auto& logC = *groundC.GetComponent<ContactLog>();
    // One or both wheels may have landed before the bike goes, so the number of Enters is left
    // open, but each needs its Exit.
    EXPECT_EQ(logC.Count("CollisionEnter"), logC.Count("CollisionExit"));
    EXPECT_GE(logC.Count("CollisionExit"), 1);
    // Ball d rests with its centre at y = 0.5, and the late ball on top of it is two radii higher,
    // at 1.5.
    SceneObject* late = world.Find("late");
    ASSERT_NE(late, nullptr);
    EXPECT_NEAR(late->GetTransform().Position().y, 1.5f, 0.05f);  // resting on ball d
}

}  // namespace
