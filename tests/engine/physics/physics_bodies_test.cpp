/*
 * Steps a headless engine at 0.02 s per fixed step and checks how rigid bodies, their colliders
 * and wheel joints move, follow transforms set by code, and come and go with their objects. The
 * tests on BodyTest build a small scene with the fixture's helpers, advance it with Steps, and
 * compare positions, velocities and masses with values worked out by hand. Transforms are changed
 * between Steps calls and checked after at least one more step. One test builds its own engine
 * without a PhysicsSystem, and the last one feeds bad settings through a table of cases.
 */
#include <functional>
#include <limits>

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

// googletest builds a new fixture, and with it a new engine, for each test, so a test may change
// gravity without putting it back.
class BodyTest : public test::PhysicsTest {};

// Takes world positions, so it also holds for a wheel and the frame that is its parent.
float Distance(const SceneObject& a, const SceneObject& b) {
    return (a.GetTransform().Position() - b.GetTransform().Position()).Length();
}

TEST_F(BodyTest, KinematicBodiesStayPutUntilMovedOrMadeDynamic) {
    SceneObject& still = Object("still", {0.0f, 10.0f});
    auto& stillBody = still.AddComponent<Rigidbody>();
    stillBody.SetKinematic(true);
    still.AddComponent<BoxCollider>();
    SceneObject& gliding = Object("gliding", {5.0f, 10.0f});
    auto& glidingBody = gliding.AddComponent<Rigidbody>();
    glidingBody.SetKinematic(true);
    glidingBody.SetVelocity({1.0f, 0.0f});

    // 50 steps are one second: at 1 m/s the gliding body goes from x = 5 to 6, and gravity moves
    // neither body.
    Steps(50);
    EXPECT_NEAR(still.GetTransform().Position().y, 10.0f, 1e-5f);
    EXPECT_NEAR(gliding.GetTransform().Position().x, 6.0f, 1e-3f);
    EXPECT_NEAR(gliding.GetTransform().Position().y, 10.0f, 1e-5f);

    // The body turns dynamic where it stands and starts from rest, so one second of gravity brings
    // it to about -9.81 m/s.
    stillBody.SetKinematic(false);
    Steps(50);
    EXPECT_LT(still.GetTransform().Position().y, 10.0f - 4.0f);  // about g t^2 / 2 = 4.9 m
    EXPECT_LT(stillBody.Velocity().y, -9.0f);
    EXPECT_FALSE(stillBody.IsKinematic());
}

TEST_F(BodyTest, GravityForcesAndMassFollowTheSettings) {
    physics.SetGravity({0.0f, 0.0f});
    EXPECT_EQ(physics.Gravity(), (Vec2{0.0f, 0.0f}));
    // The speed expected below holds only if one AddForce counts for one step, so the push is
    // renewed in every FixedUpdate.
    struct Pusher : engine::Behaviour {
        void FixedUpdate() override { Object().GetComponent<Rigidbody>()->AddForce({4.0f, 0.0f}); }
    };
    SceneObject& box = Object("box", {0.0f, 0.0f});
    auto& body = box.AddComponent<Rigidbody>();
    box.AddComponent<BoxCollider>().SetDensity(2.0f);  // 1 m x 1 m: 2 kg
    box.AddComponent<Pusher>();

    Steps(50);
    // 4 N on 2 kg for 50 steps of 0.02 s (the box gets its fixture before the first).
    EXPECT_NEAR(body.Mass(), 2.0f, 1e-5f);
    // Each step adds 4 / 2 * 0.02 = 0.04 m/s, and 50 steps make 2 m/s.
    EXPECT_NEAR(body.Velocity().x, 2.0f, 1e-4f);
    EXPECT_NEAR(body.Velocity().y, 0.0f, 1e-6f);

    // The vertical speed is still 0 here, so one second brings it to -9.81 m/s. The pusher goes on
    // working, but only along x.
    physics.SetGravity({0.0f, -9.81f});
    Steps(50);
    EXPECT_NEAR(body.Velocity().y, -9.81f, 1e-3f);
}

TEST_F(BodyTest, SettingATransformTeleportsTheBodyAndKeepsItsVelocity) {
    SceneObject& ball = Ball("ball", {0.0f, 50.0f});
    auto& body = *ball.GetComponent<Rigidbody>();
    // 0.4 s of free fall gives about -3.92 m/s, so there is a velocity for the teleport to keep.
    Steps(20);
    const Vec2 velocity = body.Velocity();
    ball.GetTransform().SetPosition({30.0f, 100.0f});
    Steps(1);
    EXPECT_NEAR(ball.GetTransform().Position().x, 30.0f, 1e-4f);
    // The step after the teleport already moves the ball: at -3.92 m/s it drops about 0.08 m, to
    // 99.92. The speed gained in that same step adds about 0.004 m more, which the tolerance
    // covers.
    EXPECT_NEAR(ball.GetTransform().Position().y, 100.0f + velocity.y * 0.02f, 0.01f);
    EXPECT_NEAR(body.Velocity().y, velocity.y - 9.81f * 0.02f, 1e-3f);

    // A static collider moved by code takes its body along: the ball resting on it falls.
    SceneObject& shelf = Object("shelf", {30.0f, 0.0f});
    // The shelf's top is at y = 0.5, so a ball of radius 0.5 rests on it with its centre at y = 1.
    shelf.AddComponent<BoxCollider>().SetSize({4.0f, 1.0f});
    ball.GetTransform().SetPosition({30.0f, 1.0f});
    // A teleport keeps the velocity, so the speed of the long fall has to be cleared for the ball
    // to start at rest on the shelf.
    body.SetVelocity({});
    Steps(50);
    EXPECT_NEAR(ball.GetTransform().Position().y, 1.0f, 0.02f);
    // The shelf now covers x from 38 to 42 and the ball is still at x = 30, with nothing under it.
    shelf.GetTransform().SetPosition({40.0f, 0.0f});
    Steps(50);
    EXPECT_LT(ball.GetTransform().Position().y, -2.0f);
}

TEST_F(BodyTest, MovingAParentByCodeCarriesItsChildBodies) {
    // Without gravity the suspension carries no load, so the wheel keeps its exact place on the
    // frame and the tolerances can be tight.
    physics.SetGravity({0.0f, 0.0f});
    SceneObject& frame = Object("frame", {0.0f, 0.0f});
    auto& frameBody = frame.AddComponent<Rigidbody>();
    frame.AddComponent<BoxCollider>().SetSize({2.0f, 0.5f});
    // The position is local to the frame. The frame sits at the origin, so the wheel also starts
    // at (1, -1) in the world.
    SceneObject& wheel = Object("wheel", {1.0f, -1.0f}, &frame);
    wheel.AddComponent<Rigidbody>();
    wheel.AddComponent<CircleCollider>().SetRadius(0.3f);
    wheel.AddComponent<WheelJoint>().SetConnectedBody(&frameBody);
    Steps(5);

    frame.GetTransform().SetPosition({10.0f, 5.0f});
    frame.GetTransform().SetRotation(90.0f);
    Steps(1);
    // The wheel's body went along (else the next steps would pull its transform back).
    Steps(20);
    // A quarter turn takes the local (1, -1) to (1, 1), and the frame's position (10, 5) makes
    // that (11, 6). The local position has to come out unchanged.
    EXPECT_NEAR(wheel.GetTransform().Position().x, 11.0f, 1e-3f);
    EXPECT_NEAR(wheel.GetTransform().Position().y, 6.0f, 1e-3f);
    EXPECT_NEAR(wheel.GetTransform().LocalPosition().x, 1.0f, 1e-3f);
    EXPECT_NEAR(wheel.GetTransform().LocalPosition().y, -1.0f, 1e-3f);
    EXPECT_NEAR(frame.GetTransform().Rotation(), 90.0f, 1e-3f);
}

TEST_F(BodyTest, DisabledWheelJointFreesTheWheelAndEnablingJoinsItAgain) {
    SceneObject& frame = Object("frame", {0.0f, 5.0f});
    auto& frameBody = frame.AddComponent<Rigidbody>();
    // A kinematic frame hangs in the air by itself, so any change in the distance comes from the
    // wheel.
    frameBody.SetKinematic(true);
    frame.AddComponent<BoxCollider>().SetSize({2.0f, 0.5f});
    SceneObject& wheel = Object("wheel", {0.0f, -1.0f}, &frame);
    wheel.AddComponent<Rigidbody>();
    wheel.AddComponent<CircleCollider>().SetRadius(0.3f);
    auto& joint = wheel.AddComponent<WheelJoint>();
    joint.SetConnectedBody(&frameBody);
    joint.SetSuspension(4.0f, 0.7f);

    Steps(50);
    EXPECT_TRUE(joint.IsAttached());
    EXPECT_NEAR(Distance(wheel, frame), 1.0f, 0.1f);

    joint.SetEnabled(false);
    // Disabling detaches within the call, with no step in between, while the attachment after
    // enabling is checked one step later.
    EXPECT_FALSE(joint.IsAttached());
    Steps(50);
    EXPECT_GT(Distance(wheel, frame), 4.0f);  // fell about 4.9 m

    joint.SetEnabled(true);
    Steps(1);
    EXPECT_TRUE(joint.IsAttached());
    // The joint takes the wheel where it is when joined again. It is more than 4 m away by now,
    // and it has to stay near that distance instead of being pulled back to the first 1 m.
    const float hungAt = Distance(wheel, frame);
    Steps(50);
    EXPECT_NEAR(Distance(wheel, frame), hungAt, 0.5f);  // held on its spring, not falling
}

TEST_F(BodyTest, JointWhoseFrameIsDestroyedBeforeItWakesStaysApart) {
    test::LogCapture log(host->GetLog());
    SceneObject& frame = Object("frame", {0.0f, 0.0f});
    auto& frameBody = frame.AddComponent<Rigidbody>();
    SceneObject& wheel = Object("wheel", {0.0f, -1.0f});
    // While the wheel is inactive its joint does not wake, which leaves time to destroy the frame
    // first. Activating it before the Destroy would test an ordinary join.
    wheel.SetActive(false);
    wheel.AddComponent<Rigidbody>();
    auto& joint = wheel.AddComponent<WheelJoint>();
    joint.SetConnectedBody(&frameBody);
    host.World().Destroy(frame);
    // Destroy takes effect by the end of a frame, so one frame has to run before the joint's
    // pointer can be expected to be null.
    Steps(1);
    EXPECT_EQ(joint.ConnectedBody(), nullptr);
    wheel.SetActive(true);
    Steps(2);
    EXPECT_FALSE(joint.IsAttached());
    EXPECT_TRUE(log.Contains("WheelJoint on \"wheel\": cannot join"));
}

TEST_F(BodyTest, ChildCollidersArePlacedOnTheBodyByTheirLocalPose) {
    Road(-10.0f, 10.0f);
    SceneObject& body = Object("body", {0.0f, 3.0f});
    auto& rigidbody = body.AddComponent<Rigidbody>();
    // With the rotation frozen, the body's height depends only on how far the box reaches below
    // it.
    rigidbody.SetFreezeRotation(true);
    // A 1 x 1 box on a child at (2, 0), scaled to 2 x 2 and turned a quarter: it spans
    // x in [1, 3] and y in [-1, 1] around the body.
    SceneObject& part = Object("part", {2.0f, 0.0f}, &body);
    part.GetTransform().SetLocalScale({2.0f, 2.0f});
    part.GetTransform().SetLocalRotation(90.0f);
    auto& box = part.AddComponent<BoxCollider>();
    auto& bodyLog = body.AddComponent<ContactLog>();

    Steps(100);
    EXPECT_EQ(box.AttachedRigidbody(), &rigidbody);
    // 2 m x 2 m at the default density of 1 is 4 kg, so the child's scale counts towards the mass.
    // The box reaches 1 m below the body, which therefore rests at y = 1 on the road.
    EXPECT_NEAR(rigidbody.Mass(), 4.0f, 1e-4f);
    EXPECT_NEAR(body.GetTransform().Position().y, 1.0f, 0.02f);
    // An ASSERT, because front() on an empty list would be undefined.
    ASSERT_GE(bodyLog.Count("CollisionEnter"), 1);
    EXPECT_EQ(bodyLog.entries.front().own, &box);
    // The contact may lie anywhere under the box, x from 1 to 3, hence 2 plus or minus 1 and a
    // little slack.
    EXPECT_NEAR(bodyLog.entries.front().point.x, 2.0f, 1.01f);
}

TEST_F(BodyTest, RigidbodyAddedAfterItsColliderTakesItOver) {
    SceneObject& crate = Object("crate", {0.0f, 5.0f});
    auto& box = crate.AddComponent<BoxCollider>();
    Steps(5);
    EXPECT_EQ(box.AttachedRigidbody(), nullptr);  // static: it does not fall
    EXPECT_NEAR(crate.GetTransform().Position().y, 5.0f, 1e-6f);

    auto& body = crate.AddComponent<Rigidbody>();
    // Half a second of falling is about 1.25 m, from y = 5 to about 3.75.
    Steps(25);
    EXPECT_EQ(box.AttachedRigidbody(), &body);
    EXPECT_LT(crate.GetTransform().Position().y, 4.0f);

    // Without its Rigidbody the collider goes back to a static body where the crate is now.
    host.World().Destroy(body);
    // The body may still move in the frame that removes it, so the height is read only after that
    // frame.
    Steps(1);
    const float y = crate.GetTransform().Position().y;
    Steps(25);
    EXPECT_EQ(box.AttachedRigidbody(), nullptr);
    // Compared exactly, since a static collider must not change its transform at all.
    EXPECT_EQ(crate.GetTransform().Position().y, y);
}

TEST_F(BodyTest, InactiveObjectsLeaveTheSimulationAndComeBackAsTheyWere) {
    physics.SetGravity({0.0f, 0.0f});
    SceneObject& ball = Ball("ball", {0.0f, 0.0f});
    auto& body = *ball.GetComponent<Rigidbody>();
    body.SetVelocity({2.0f, 0.0f});
    SceneObject& wall = Object("wall", {1.5f, 0.0f});  // in the ball's way while it is away
    wall.AddComponent<BoxCollider>();
    wall.SetActive(false);

    // 10 steps at 2 m/s are 0.4 m, so the ball leaves the simulation at x = 0.4 and, after coming
    // back, runs on to 0.8.
    Steps(10);
    ball.SetActive(false);
    const float x = ball.GetTransform().Position().x;
    Steps(25);
    EXPECT_EQ(ball.GetTransform().Position().x, x);
    ball.SetActive(true);
    Steps(10);
    EXPECT_NEAR(ball.GetTransform().Position().x, x + 0.4f, 1e-3f);
    EXPECT_NEAR(body.Velocity().x, 2.0f, 1e-4f);

    // The wall's near face is at x = 1 and the ball reaches to 1.3 by now, so the wall appears
    // overlapping it. Without the wall the ball would get to x = 2.8 in these 50 steps.
    wall.SetActive(true);
    Steps(50);
    EXPECT_LT(ball.GetTransform().Position().x, 1.0f);  // stopped by the wall
}

TEST(PhysicsWithoutSystemTest, ComponentsReportAndDoNothing) {
    // A plain TEST with its own engine, because the PhysicsTest fixture adds a PhysicsSystem to
    // the one it holds.
    test::TestEngine host;
    test::LogCapture log(host->GetLog());
    SceneObject& bike = host.World().CreateObject("bike");
    auto& body = bike.AddComponent<Rigidbody>();
    bike.AddComponent<CircleCollider>();
    bike.AddComponent<WheelJoint>().SetConnectedBody(&body);
    body.SetVelocity({1.0f, 2.0f});
    body.AddForce({5.0f, 0.0f});
    host.Frames(10);
    EXPECT_TRUE(
        log.Contains("Rigidbody on \"bike\" does nothing: the engine has no PhysicsSystem"));
    EXPECT_TRUE(log.Contains("CircleCollider on \"bike\" does nothing"));
    EXPECT_TRUE(log.Contains("WheelJoint on \"bike\" does nothing"));
    // The velocity reads back as it was set: the force did not change it, and it did not move the
    // object.
    EXPECT_EQ(body.Velocity(), (Vec2{1.0f, 2.0f}));
    EXPECT_EQ(bike.GetTransform().Position(), (Vec2{}));
}

TEST_F(BodyTest, BadSettingsAreRefusedWithAnErrorAndTheOldValueKept) {
    test::LogCapture log(host->GetLog());
    SceneObject& thing = Object("thing", {0.0f, 0.0f});
    auto& body = thing.AddComponent<Rigidbody>();
    auto& circle = thing.AddComponent<CircleCollider>();
    auto& box = thing.AddComponent<BoxCollider>();
    auto& polygon = thing.AddComponent<engine::PolygonCollider>();
    auto& chain = thing.AddComponent<engine::EdgeChainCollider>();
    chain.SetPoints({{0.0f, 0.0f}, {1.0f, 0.0f}});
    auto& joint = thing.AddComponent<WheelJoint>();
    // NaN compares false with every number, so a check such as "less than 0" alone would let it
    // through.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const auto polygonBefore = polygon.Points();

    // `error` is a piece of the expected log line, `act` makes the bad call, and `kept` tells
    // whether the value from before is still there.
    struct Case {
        const char* error;
        std::function<void()> act;
        std::function<bool()> kept;
    };
    const Case cases[] = {
        {"CircleCollider on \"thing\": the radius must be > 0", [&] { circle.SetRadius(-1.0f); },
         [&] { return circle.Radius() == 0.5f; }},
        {"the values must be finite",
         [&] {
             circle.SetOffset({nan, 0.0f});
         },
         [&] { return circle.Offset() == Vec2{}; }},
        {"both sides of the size must be > 0",
         [&] {
             box.SetSize({0.0f, 1.0f});
         },
         [&] {
             return box.Size() == Vec2{1.0f, 1.0f};
         }},
        {"a polygon takes 3 to 8 points, not 2",
         [&] {
             polygon.SetPoints({{0, 0}, {1, 0}});
         },
         [&] { return polygon.Points() == polygonBefore; }},
        {"a polygon takes 3 to 8 points, not 9",
         [&] {
             // The nine points are also all the same, but the error expected is the one about
             // their number.
             polygon.SetPoints(std::vector<Vec2>(9, Vec2{1.0f, 2.0f}));
         },
         [&] { return polygon.Points() == polygonBefore; }},
        {"the points must span an area",
         [&] {
             // The last point is only 1 mm off the line through the others, so points that are
             // nearly in line are refused as well.
             polygon.SetPoints({{0, 0}, {1, 0}, {2, 0}, {1, 0.001f}});
         },
         [&] { return polygon.Points() == polygonBefore; }},
        {"a chain needs at least 2 points",
         [&] {
             chain.SetPoints({{0, 0}});
         },
         [&] { return chain.Points().size() == 2; }},
        {"points 1 and 2 are closer than 5 mm",
         [&] {
             // The last two points are 0.001 m apart, which is 1 mm.
             chain.SetPoints({{0, 0}, {1, 0}, {1.001f, 0}});
         },
         [&] { return chain.Points().size() == 2; }},
        {"the friction must be finite and >= 0, not -1", [&] { circle.SetFriction(-1.0f); },
         [&] { return circle.Friction() == 0.4f; }},
        {"the density must be finite and >= 0", [&] { box.SetDensity(nan); },
         [&] { return box.Density() == 1.0f; }},
        {"Rigidbody on \"thing\": the linear drag must be finite and >= 0",
         [&] { body.SetLinearDrag(-2.0f); }, [&] { return body.LinearDrag() == 0.0f; }},
        {"the suspension needs a frequency > 0", [&] { joint.SetSuspension(0.0f, 0.7f); },
         [&] { return joint.SuspensionFrequency() == 2.0f; }},
        {"the axis must be a finite, non-zero direction",
         [&] {
             joint.SetAxis({0.0f, 0.0f});
         },
         [&] {
             return joint.Axis() == Vec2{0.0f, 1.0f};
         }},
        {"the maximum motor torque must be finite and >= 0",
         [&] { joint.SetMaxMotorTorque(-5.0f); },
         [&] { return joint.MaxMotorTorque() == 1000.0f; }},
    };
    // The log is not emptied between cases, so each case needs a text that no earlier one has
    // logged, such as "not 2" and "not 9" for the polygon.
    for (const Case& c : cases) {
        c.act();
        EXPECT_TRUE(log.Contains(c.error)) << c.error;
        EXPECT_TRUE(c.kept()) << c.error;
    }

    // A scale that flattens the shapes leaves them out, with one error each, until it is fixed.
    Steps(2);
    // Counted after two steps, so that lines logged while the shapes are first built do not add to
    // the four expected below.
    const std::size_t lines = log.Lines().size();
    thing.GetTransform().SetLocalScale({0.0f, 0.0f});
    // Three steps but one error per collider: the same bad scale must not be reported again at
    // each step.
    Steps(3);
    EXPECT_TRUE(
        log.Contains("BoxCollider on \"thing\" has no shape: the points must span an area"));
    EXPECT_TRUE(log.Contains("CircleCollider on \"thing\" has no shape: the radius must be > 0"));
    EXPECT_TRUE(log.Contains("EdgeChainCollider on \"thing\" has no shape: points 0 and 1"));
    EXPECT_EQ(log.Lines().size(), lines + 4);  // the polygon too
    thing.GetTransform().SetLocalScale({1.0f, 1.0f});
    Steps(3);
    EXPECT_EQ(log.Lines().size(), lines + 4);
    EXPECT_GT(body.Mass(), 0.0f);
}

}  // namespace
