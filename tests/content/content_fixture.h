#pragma once
// Chunk-content tests: stand-ins registered for the behaviours the chunk files name, and a
// headless engine with physics.

#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "content/chunk_behaviours.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "tests/support/test_engine.h"

namespace test {

/// What a chunk file asked for: the behaviour's name and parameters.
struct BehaviourStandIn : engine::Behaviour {
    std::string name;
    nlohmann::json params;
};

/// A boost area as the game has it: while a collider stays inside, the bike is pushed by
/// direction x boostForce, once only when canDisable.
struct PushStandIn : BehaviourStandIn {
    engine::SceneObject* player = nullptr;
    bool given = false;
    void Start() override { player = GetWorld().FindWithTag("Player"); }
    void OnTriggerStay(const engine::Contact&) override {
        if (!player || (params["canDisable"].get<bool>() && given)) {
            return;
        }
        given = true;
        const engine::Vec2 direction{params["direction"][0].get<float>(),
                                     params["direction"][1].get<float>()};
        player->GetComponent<engine::Rigidbody>()->AddForce(direction *
                                                            params["boostForce"].get<float>());
    }
};

/// Registers stand-ins for GemBehavior, PushPowerUp and RotateScript.
inline void RegisterStandIns() {
    auto record = [](const std::string& name) {
        return [name](engine::SceneObject& object, const nlohmann::json& params) {
            auto& stand = object.AddComponent<BehaviourStandIn>();
            stand.name = name;
            stand.params = params;
        };
    };
    content::ChunkBehaviours::Register("GemBehavior", record("GemBehavior"));
    content::ChunkBehaviours::Register("RotateScript", record("RotateScript"));
    content::ChunkBehaviours::Register(
        "PushPowerUp", [](engine::SceneObject& object, const nlohmann::json& params) {
            auto& push = object.AddComponent<PushStandIn>();
            push.name = "PushPowerUp";
            push.params = params;
        });
}

inline const std::filesystem::path kChunkFolder =
    std::filesystem::path(MOTOFLIP_CONTENT_DIR) / "chunks";

class ContentTest : public ::testing::Test {
protected:
    ContentTest() { RegisterStandIns(); }

    /// Runs `count` frames of exactly one fixed step each.
    void Steps(int count) {
        engine::FrameInput input;
        input.realDelta = engine::Time::kFixedDeltaTime;
        for (int i = 0; i < count; ++i) {
            host.Frame(input);
        }
    }

    TestEngine host;
    engine::PhysicsSystem& physics =
        host->AddSystem(std::make_unique<engine::PhysicsSystem>(*host));
};

}  // namespace test
