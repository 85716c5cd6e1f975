/*
 * Builds the road from the shipped chunks and checks which chunks come first and that they join.
 * Each test lets the manager run some frames, then reads its children back as a row of spans along
 * x. The first-launch preference picks the road: unset gives the tutorial, set gives a streamed
 * road along which the bike is moved by hand.
 */
#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

#include "content/chunk_file.h"
#include "content/road_assembly.h"
#include "engine/prefs/preference_store.h"
#include "game/game_controller.h"
#include "road/chunk_caracs.h"
#include "road/chunk_manager.h"
#include "tests/content/content_fixture.h"

namespace {

using engine::SceneObject;

struct Span {
    float from;
    float to;
};

// The position is the chunk's centre, so a chunk of size 20 at x = 30 spans 20 to 40.
Span SpanOf(const SceneObject& chunk) {
    const float x = chunk.GetTransform().Position().x;
    const float half = 0.5f * chunk.GetComponent<ChunkCaracs>()->size;
    return {x - half, x + half};
}

class RoadAssemblyTest : public test::ContentTest {
protected:
    // The game state is static and one test sets it to GAME, which would otherwise carry over into
    // the next test of the process.
    ~RoadAssemblyTest() override { GameController::ResetGameState(); }

    ChunkManager& Build() {
        bike.SetTag("Player");
        return content::BuildRoad(host.World(), content::LoadRoadTemplates(test::kChunkFolder),
                                  &bike);
    }
    /// The chunks of the road from its start on, in order, without the reset's pieces that lie
    /// on the first one.
    static std::vector<SceneObject*> Row(const ChunkManager& manager) {
        std::vector<SceneObject*> row;
        for (engine::Transform* child : manager.GetTransform().Children()) {
            SceneObject& chunk = child->Object();
            // With a row ending at x = 10, a chunk from 9.9995 on is kept as its neighbour, while
            // one from 5 on overlaps and is dropped.
            if (!chunk.DestroyRequested() &&
                (row.empty() || SpanOf(chunk).from >= SpanOf(*row.back()).to - 1e-3f)) {
                row.push_back(&chunk);
            }
        }
        return row;
    }
    /// Each chunk begins where the one before it ends.
    static void ExpectEdgeToEdge(const std::vector<SceneObject*>& row) {
        // Row has already dropped overlaps beyond the tolerance, so a failure here means a gap.
        for (std::size_t i = 1; i < row.size(); ++i) {
            EXPECT_NEAR(SpanOf(*row[i]).from, SpanOf(*row[i - 1]).to, 1e-3f)
                << row[i - 1]->Name() << " then " << row[i]->Name();
        }
    }

    SceneObject& bike = host.World().CreateObject("Bike");
};

TEST_F(RoadAssemblyTest, TheFirstLaunchRidesChunk0ThenTheTutorialRoad) {
    ChunkManager& manager = Build();
    host.Frames(2);
    const std::vector<SceneObject*> row = Row(manager);
    ASSERT_EQ(row.size(), 5u);
    EXPECT_EQ(row[0]->Name(), "Chunk_0");
    EXPECT_FLOAT_EQ(row[0]->GetTransform().Position().x, 0.0f);
    EXPECT_EQ(row[1]->Name(), "tutorial_drive");
    EXPECT_EQ(row.back()->Name(), "flat");
    // The same number as in the row, so no child was left out of it.
    EXPECT_EQ(manager.GetTransform().ChildCount(), 5);
    ExpectEdgeToEdge(row);
    EXPECT_EQ(manager.Player, &bike);
    EXPECT_GE(manager.chunksAmount, 11);
}

TEST_F(RoadAssemblyTest, LaterLaunchesStreamARoadWhoseChunksMeetEdgeToEdge) {
    host->GetPrefs().SetInt("FIRSTLAUNCH", 1);
    ChunkManager& manager = Build();
    host.Frames(1);  // the reset
    EXPECT_EQ(manager.GetTransform().ChildCount(), 1 + 2 * content::kInitialChunksAmount);
    ExpectEdgeToEdge(Row(manager));

    // A run: the bike moves on, chunks come at the front and go behind.
    GameController::gameState = GameController::GameState::GAME;
    for (float x = 0.0f; x < 600.0f; x += 0.2f) {
        bike.GetTransform().SetPosition({x, 1.0f});
        host.Frames(1);
        ASSERT_GT(SpanOf(*manager.activeChunk).to, x + 20.0f) << "road ahead at " << x;
    }
    const std::vector<SceneObject*> row = Row(manager);
    EXPECT_EQ(row.front()->Name(), "Chunk_0");
    // Chunk_0 stays at the start while chunks after it are removed, so a gap may follow it and the
    // check begins with the next one.
    ExpectEdgeToEdge({row.begin() + 1, row.end()});
    EXPECT_LT(manager.GetTransform().ChildCount(), 12) << "chunks behind the bike are gone";
    for (SceneObject* chunk : std::vector<SceneObject*>(row.begin() + 1, row.end())) {
        EXPECT_GT(SpanOf(*chunk).to, 600.0f - 20.0f - content::kMaxChunkSize);
    }
}

}  // namespace
