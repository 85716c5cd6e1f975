#pragma once
// A headless engine with a PhysicsSystem, helpers to build bodies, and a behaviour that writes
// down every contact and trigger event it receives.

#include <cmath>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "engine/physics/colliders.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheel_joint.h"
#include "engine/scene/world.h"
#include "tests/support/test_engine.h"

namespace test {

class ContactLog : public engine::Behaviour {
public:
    struct Entry {
        std::string what;  // "CollisionEnter", "TriggerStay", ...
        engine::Collider* own;
        engine::Collider* other;
        engine::SceneObject* otherObject;
        std::string tag;
        engine::Vec2 point;
        engine::Vec2 normal;
        long step;  // the fixed step it came in (0 before the first)
    };

    void OnCollisionEnter(const engine::Contact& c) override { Add("CollisionEnter", c); }
    void OnCollisionStay(const engine::Contact& c) override { Add("CollisionStay", c); }
    void OnCollisionExit(const engine::Contact& c) override { Add("CollisionExit", c); }
    void OnTriggerEnter(const engine::Contact& c) override { Add("TriggerEnter", c); }
    void OnTriggerStay(const engine::Contact& c) override { Add("TriggerStay", c); }
    void OnTriggerExit(const engine::Contact& c) override { Add("TriggerExit", c); }

    int Count(std::string_view what) const {
        int n = 0;
        for (const Entry& e : entries) {
            n += e.what == what ? 1 : 0;
        }
        return n;
    }
    /// The kinds of event in order, without the stays.
    std::vector<std::string> Changes() const {
        std::vector<std::string> out;
        for (const Entry& e : entries) {
            if (e.what.find("Stay") == std::string::npos) {
                out.push_back(e.what);
            }
        }
        return out;
    }

    std::vector<Entry> entries;

private:
    void Add(const char* what, const engine::Contact& c) {
        long step = std::lround(GetEngine().GetTime().FixedTime() / engine::Time::kFixedDeltaTime);
        entries.push_back(
            {what, c.own, c.other, c.otherObject, c.OtherTag(), c.point, c.normal, step});
    }
};

class PhysicsTest : public ::testing::Test {
protected:
    /// Runs `count` frames of exactly one fixed step each.
    void Steps(int count) {
        engine::FrameInput input;
        input.realDelta = engine::Time::kFixedDeltaTime;
        for (int i = 0; i < count; ++i) {
            host.Frame(input);
        }
    }
    long StepCount() {
        return std::lround(host->GetTime().FixedTime() / engine::Time::kFixedDeltaTime);
    }

    engine::SceneObject& Object(std::string name, engine::Vec2 position,
                                engine::SceneObject* parent = nullptr) {
        engine::SceneObject& o =
            host.World().CreateObject(std::move(name), parent ? &parent->GetTransform() : nullptr);
        o.GetTransform().SetLocalPosition(position);
        return o;
    }
    /// A static road from (x0, y) to (x1, y) with a point every metre, tagged "Road".
    engine::SceneObject& Road(float x0, float x1, float y = 0.0f) {
        engine::SceneObject& road = Object("road", {0.0f, y});
        road.SetTag("Road");
        std::vector<engine::Vec2> points;
        for (float x = x0; x <= x1; x += 1.0f) {
            points.push_back({x, 0.0f});
        }
        road.AddComponent<engine::EdgeChainCollider>().SetPoints(points);
        return road;
    }
    /// A dynamic ball of the given radius.
    engine::SceneObject& Ball(std::string name, engine::Vec2 position, float radius = 0.5f) {
        engine::SceneObject& ball = Object(std::move(name), position);
        ball.AddComponent<engine::Rigidbody>();
        ball.AddComponent<engine::CircleCollider>().SetRadius(radius);
        return ball;
    }

    TestEngine host;
    engine::PhysicsSystem& physics =
        host->AddSystem(std::make_unique<engine::PhysicsSystem>(*host));
};

}  // namespace test
