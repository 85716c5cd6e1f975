#pragma once
// A headless scene with a bike stand-in tagged "Player" and a road root carrying a ChunkManager,
// plus helpers to make chunk templates of a given length.

#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/prefs/preference_store.h"
#include "engine/scene/world.h"
#include "game/game_controller.h"
#include "road/chunk_caracs.h"
#include "road/chunk_manager.h"
#include "tests/support/test_engine.h"

namespace test {

/// A chunk template named `name` whose ChunkCaracs has the given length.
inline engine::ObjectTemplate SizedChunk(std::string name, float size) {
    return {std::move(name),
            [size](engine::SceneObject& chunk) { chunk.AddComponent<ChunkCaracs>().size = size; }};
}

class RoadTest : public ::testing::Test {
protected:
    RoadTest() {
        GameController::ResetGameState();
        player.SetTag("Player");
    }
    ~RoadTest() override { GameController::ResetGameState(); }

    void SetFirstLaunchDone(bool done) { host->GetPrefs().SetInt("FIRSTLAUNCH", done ? 1 : 0); }

    /// The road root with its ChunkManager (not started yet) and a first child "Chunk_0" of
    /// length 30 at the origin.
    ChunkManager& MakeRoad(std::vector<engine::ObjectTemplate> templates, int initialChunks = 0) {
        engine::SceneObject& root = host.World().CreateObject("Road");
        auto& manager = root.AddComponent<ChunkManager>();
        manager.Chunks = std::move(templates);
        manager.initialChunksAmount = initialChunks;
        manager.Player = &player;
        host.World().Instantiate(SizedChunk("Chunk_0", 30.0f), &root.GetTransform());
        return manager;
    }

    /// Runs `count` frames of exactly one fixed step each.
    void Steps(int count) {
        engine::FrameInput input;
        input.realDelta = engine::Time::kFixedDeltaTime;
        for (int i = 0; i < count; ++i) {
            host.Frame(input);
        }
    }

    static float X(const engine::SceneObject& object) { return object.GetTransform().Position().x; }

    TestEngine host;
    engine::SceneObject& player = host.World().CreateObject("Bike");
};

}  // namespace test
