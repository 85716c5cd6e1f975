// Rides a reference bike at a steady speed over every shipped template: the road must be
// rideable as laid out, its gaps cleared and its obstacles jumped without the body touching
// anything, and its gems on the way. The bike has the game's proportions (wheelbase 1.6, wheels
// of radius 0.35, about 1.4 kg, which the boost forces of the files are set for) under the
// game's gravity; its motors hold the speed on the ground, and nobody steers it in the air.
// Chunks remove themselves behind it as in the game, so a chunk too long would drop it.

#include <set>
#include <string>

#include <gtest/gtest.h>

#include "content/chunk_loader.h"
#include "engine/physics/colliders.h"
#include "engine/physics/wheel_joint.h"
#include "road/chunk_caracs.h"
#include "tests/content/content_fixture.h"

namespace {

using engine::SceneObject;
using engine::Vec2;

constexpr float kGravity = -20.0f;
constexpr float kSpeed = 12.0f;
constexpr float kWheelRadius = 0.35f;
constexpr float kHalfWheelbase = 0.8f;
constexpr float kMotorTorque = 8.0f;

/// Writes down what the bike runs into.
struct Crashes : engine::Behaviour {
    std::set<std::string>* bodyHits = nullptr;
    std::set<std::string>* enemies = nullptr;
    std::set<const SceneObject*>* gems = nullptr;
    void OnCollisionEnter(const engine::Contact& c) override {
        if (c.OtherTag() == "Enemy") {
            enemies->insert(c.otherObject->Name());
        }
        if (dynamic_cast<engine::BoxCollider*>(c.own)) {
            bodyHits->insert(c.otherObject->Name());
        }
    }
    void OnTriggerEnter(const engine::Contact& c) override {
        if (c.OtherTag() == "Gem") {
            gems->insert(c.otherObject);
        }
    }
};

struct Ride {
    bool crossed = false;
    std::set<std::string> bodyHits;
    std::set<std::string> enemies;
    std::set<const SceneObject*> gems;
    int gemCount = 0;
};

/// A fresh headless world with physics under the game's gravity, for one ride.
class Rider {
public:
    Rider() { physics_.SetGravity({0.0f, kGravity}); }

    /// Rides from the flat before a copy of `chunk` to the flat after it.
    Ride Across(const engine::ObjectTemplate& chunk, const engine::ObjectTemplate& flat) {
        Ride ride;
        auto& world = host_.World();
        SceneObject& copy = world.Instantiate(chunk);
        const float half = 0.5f * copy.GetComponent<ChunkCaracs>()->size;
        for (engine::Transform* child : copy.GetTransform().Children()) {
            ride.gemCount += child->Object().CompareTag("Gem") ? 1 : 0;
        }
        for (float x : {-half - 30.0f, -half - 10.0f, half + 10.0f, half + 30.0f}) {
            world.Instantiate(flat).GetTransform().SetPosition({x, 0});
        }
        SceneObject& bike = Bike({-half - 14.0f, 0.0f}, ride);
        engine::FrameInput input;
        input.realDelta = engine::Time::kFixedDeltaTime;
        for (int step = 0; step < 1500 && !ride.crossed; ++step) {
            host_.Frame(input);
            ride.crossed = bike.GetTransform().Position().x > half + 6.0f;
        }
        return ride;
    }

private:
    /// A frame with a body box on two motor-driven wheels, standing at `at` at full speed.
    SceneObject& Bike(Vec2 at, Ride& ride) {
        auto& world = host_.World();
        SceneObject& frame = world.CreateObject("Bike");
        frame.SetTag("Player");
        frame.GetTransform().SetPosition(at + Vec2{0, kWheelRadius + 0.3f});
        auto& body = frame.AddComponent<engine::Rigidbody>();
        body.SetVelocity({kSpeed, 0});
        auto& box = frame.AddComponent<engine::BoxCollider>();
        box.SetSize({1.5f, 0.45f});
        box.SetOffset({0.0f, 0.3f});
        box.SetDensity(1.5f);
        Watch(frame, ride);
        const float spin = -kSpeed / kWheelRadius * engine::kRadToDeg;
        for (float x : {-kHalfWheelbase, kHalfWheelbase}) {
            SceneObject& wheel = world.CreateObject("Wheel", &frame.GetTransform());
            wheel.GetTransform().SetLocalPosition({x, -0.3f});
            auto& wheelBody = wheel.AddComponent<engine::Rigidbody>();
            wheelBody.SetVelocity({kSpeed, 0});
            wheelBody.SetAngularVelocity(spin);
            auto& tyre = wheel.AddComponent<engine::CircleCollider>();
            tyre.SetRadius(kWheelRadius);
            tyre.SetFriction(1.0f);
            tyre.SetDensity(0.5f);
            auto& joint = wheel.AddComponent<engine::WheelJoint>();
            joint.SetConnectedBody(&body);
            joint.SetSuspension(6.0f, 0.7f);
            joint.SetUseMotor(true);
            joint.SetMotorSpeed(spin);
            joint.SetMaxMotorTorque(kMotorTorque);
            Watch(wheel, ride);
        }
        return frame;
    }
    static void Watch(SceneObject& part, Ride& ride) {
        auto& crashes = part.AddComponent<Crashes>();
        crashes.bodyHits = &ride.bodyHits;
        crashes.enemies = &ride.enemies;
        crashes.gems = &ride.gems;
    }

    test::TestEngine host_;
    engine::PhysicsSystem& physics_ =
        host_->AddSystem(std::make_unique<engine::PhysicsSystem>(*host_));
};

TEST(RideTest, EveryTemplateIsRideableAtTypicalSpeedAndItsGemsOnTheWay) {
    test::RegisterStandIns();
    const content::RoadTemplates road = content::LoadRoadTemplates(test::kChunkFolder);
    std::vector<engine::ObjectTemplate> rides(road.chunks.begin() + 1, road.chunks.end());
    rides.insert(rides.end(), road.tutorial.begin(), road.tutorial.end());
    for (const auto& chunk : rides) {
        SCOPED_TRACE(chunk.name);
        const Ride ride = Rider().Across(chunk, road.chunks[2]);
        EXPECT_TRUE(ride.crossed);
        for (const std::string& enemy : ride.enemies) {
            ADD_FAILURE() << "ran into " << enemy;
        }
        for (const std::string& hit : ride.bodyHits) {
            ADD_FAILURE() << "the body hit " << hit;
        }
        EXPECT_EQ(ride.gems.size(), static_cast<std::size_t>(ride.gemCount))
            << "gems lie on the line a bike rides at that speed";
    }
}

}  // namespace
