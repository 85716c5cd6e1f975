/*
 * Builds a ChunkManager in a headless scene and checks where it lays road chunks, which templates
 * it picks, when it adds and removes chunks, and what a reset leaves. The tests make a road, run a
 * frame so that the manager starts, then move the bike or call SpawnChunk and read positions,
 * names and child order. The first-launch preference has to be set before that first frame,
 * because the frame decides whether the road is reset. The game state and the chunk counter are
 * static, so tests that count set both after the start-up frame.
 */
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/road/road_fixture.h"
#include "tests/support/game_state_name.h"

namespace {

using engine::ObjectTemplate;
using engine::SceneObject;
using GameState = GameController::GameState;

/// Counts the chunks ever made, removed ones included.
struct MadeCounter : engine::Behaviour {
    // Static, because the manager makes the chunks itself and a test needs the total, not one
    // component. Tests set it to zero before they count, as it keeps its value from one test to
    // the next.
    static inline int made = 0;
    void Awake() override { ++made; }
};

// The length is captured by value, so the template can still build chunks after this call has
// returned.
ObjectTemplate CountedChunk(std::string name, float size) {
    return {std::move(name), [size](SceneObject& chunk) {
                chunk.AddComponent<ChunkCaracs>().size = size;
                chunk.AddComponent<MadeCounter>();
            }};
}

/// Five templates T0..T4 of lengths 5, 6, 8, 10, 12.
std::vector<ObjectTemplate> FiveTemplates() {
    const float sizes[] = {5.0f, 6.0f, 8.0f, 10.0f, 12.0f};
    std::vector<ObjectTemplate> templates;
    templates.reserve(std::size(sizes));
    for (int i = 0; i < 5; ++i) {
        templates.push_back(CountedChunk("T" + std::to_string(i), sizes[i]));
    }
    return templates;
}

// Dereferences the component unchecked, so the chunk must carry ChunkCaracs, as those from
// SizedChunk and CountedChunk do.
float SizeOf(const SceneObject& chunk) {
    return chunk.GetComponent<ChunkCaracs>()->size;
}

// A snapshot in child order. It doesn't follow later changes, so take it again after frames that
// add or destroy chunks.
std::vector<SceneObject*> Children(const ChunkManager& manager) {
    std::vector<SceneObject*> children;
    for (engine::Transform* child : manager.GetTransform().Children()) {
        children.push_back(&child->Object());
    }
    return children;
}

using ChunkManagerTest = test::RoadTest;

TEST_F(ChunkManagerTest, SpawnPlacesTheNewChunkEdgeToEdgeAfterTheFront) {
    struct Case {
        engine::Vec2 front;
        float frontSize;
        float templateSize;
        float expectedX;
    };
    // Expected x is the front's centre plus half of both lengths: 50 + 5 + 3 = 58, then -3 + 10 +
    // 15 = 22, and a front of length zero gives 0 + 0 + 4 = 4.
    const Case cases[] = {
        {{50.0f, 0.0f}, 10.0f, 6.0f, 58.0f},
        {{-3.0f, 4.0f}, 20.0f, 30.0f, 22.0f},  // the new chunk lies at height 0 whatever the front
        {{0.0f, 0.0f}, 0.0f, 8.0f, 4.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "front at " << c.front.x << " of size " << c.frontSize);
        std::vector<ObjectTemplate> templates;
        templates.reserve(4);
        // All templates share one length, so the expected position holds whichever one the spawner
        // picks.
        for (int i = 0; i < 4; ++i) {
            templates.push_back(test::SizedChunk("T" + std::to_string(i), c.templateSize));
        }
        ChunkManager& manager = MakeRoad(std::move(templates));
        host.Frames(1);
        SceneObject& front = host.World().Instantiate(test::SizedChunk("Front", c.frontSize));
        front.GetTransform().SetPosition(c.front);
        // Replaces the front by hand. This chunk has no parent, so the road's last child can only
        // be the one spawned next.
        manager.activeChunk = &front;

        manager.SpawnChunk();

        SceneObject* spawned = manager.activeChunk;
        ASSERT_NE(spawned, &front);
        // New chunks go to the end of the child list; the reset test below relies on that order.
        EXPECT_EQ(&spawned->GetTransform(), manager.GetTransform().Children().back());
        EXPECT_FLOAT_EQ(X(*spawned), c.expectedX);
        EXPECT_FLOAT_EQ(spawned->GetTransform().Position().y, 0.0f);
        EXPECT_FLOAT_EQ(spawned->GetTransform().Rotation(), 0.0f);
    }
}

TEST_F(ChunkManagerTest, BeforeTheFirstResetTheFrontIsTemplateTwoAtTheOrigin) {
    ChunkManager& manager = MakeRoad({test::SizedChunk("T0", 1.0f), test::SizedChunk("T1", 6.0f),
                                      test::SizedChunk("T2", 10.0f)});
    host.Frames(1);  // first launch: no reset
    ASSERT_EQ(manager.activeChunk, nullptr);

    manager.SpawnChunk();

    ASSERT_NE(manager.activeChunk, nullptr);
    // Template two is 10 long, so its edge lies at 5. The spawned chunk may be T1, centred at 8,
    // or T2, centred at 10, hence its own length in the sum.
    EXPECT_FLOAT_EQ(X(*manager.activeChunk), 5.0f + 0.5f * SizeOf(*manager.activeChunk));
    // Destroyed objects leave the world at the end of a frame, so the probe is looked for after
    // one more.
    host.Frames(1);
    EXPECT_EQ(host.World().Find("ChunkTemplateProbe"), nullptr) << "the measuring copy is gone";
}

TEST_F(ChunkManagerTest, SpawnerPicksTemplatesOneToLastAndNeverTemplateZero) {
    ChunkManager& manager = MakeRoad(FiveTemplates());
    host.Frames(1);
    std::map<std::string, int> placed;
    for (int i = 0; i < 400; ++i) {
        manager.SpawnChunk();
        ++placed[manager.activeChunk->Name()];
    }
    EXPECT_EQ(placed.count("T0"), 0u);
    for (const char* name : {"T1", "T2", "T3", "T4"}) {
        // An even choice among four gives about 100 each in 400 spawns, so a bound of 50 leaves
        // wide room for chance.
        EXPECT_GT(placed[name], 50) << name;
    }
}

// The parameter is initialChunksAmount. Zero and a negative amount must both lay nothing.
class ChunkManagerResetTest : public test::RoadTest, public testing::WithParamInterface<int> {};

TEST_P(ChunkManagerResetTest, ResetKeepsTheFirstChildAndLaysTheStartAgain) {
    const int amount = GetParam();
    SetFirstLaunchDone(true);
    ChunkManager& manager = MakeRoad(FiveTemplates(), amount);
    // Held across the reset, which is valid because the first child is the one that survives it.
    SceneObject& chunk0 = *Children(manager).front();
    for (const char* name : {"Old", "Older"}) {
        host.World().Instantiate(test::SizedChunk(name, 4.0f), &manager.GetTransform());
    }

    host.Frames(1);  // Start resets; the old chunks go at the end of the frame

    const std::vector<SceneObject*> children = Children(manager);
    const int laid = amount > 0 ? amount : 0;
    // Each laid step adds two children, a copy of template two and a spawned chunk: an amount of 3
    // gives 1 + 6 = 7, while 0 and -2 leave just the first child.
    ASSERT_EQ(children.size(), static_cast<std::size_t>(1 + 2 * laid));
    EXPECT_EQ(children[0], &chunk0);
    // The chain of spawned chunks begins at the edge of Chunk_0, which is 30 long and centred at
    // 0. A first spawned chunk of length 6 thus lies at 15 + 3 = 18. The copies at x = -3 take no
    // part in the chain.
    const SceneObject* previous = &chunk0;
    for (int i = 0; i < laid; ++i) {
        const SceneObject& copy = *children[1 + 2 * i];
        EXPECT_EQ(copy.Name(), "T2");
        EXPECT_EQ(copy.GetTransform().Position(), (engine::Vec2{-3.0f, 0.0f}));
        const SceneObject& spawned = *children[2 + 2 * i];
        EXPECT_FLOAT_EQ(X(spawned),
                        X(*previous) + 0.5f * SizeOf(*previous) + 0.5f * SizeOf(spawned));
        previous = &spawned;
    }
    // With nothing laid, the front is Chunk_0 itself.
    EXPECT_EQ(manager.activeChunk, previous);
}

INSTANTIATE_TEST_SUITE_P(InitialChunks, ChunkManagerResetTest, testing::Values(3, 0, -2));

TEST_F(ChunkManagerTest, OnTheFirstLaunchTheScenesRoadStaysUntouched) {
    ChunkManager& manager = MakeRoad(FiveTemplates(), 3);
    host.World().Instantiate(test::SizedChunk("Tutorial", 100.0f), &manager.GetTransform());
    host.Frames(2);
    // Chunk_0 and Tutorial. A reset with an amount of 3 would have left 7 children.
    EXPECT_EQ(manager.GetTransform().ChildCount(), 2);
    EXPECT_EQ(manager.chunksAmount, 5);
    EXPECT_EQ(manager.activeChunk, nullptr);
}

TEST_F(ChunkManagerTest, ChunksMoreThanTwentyBehindTheBikeGoAtTheNextFixedStep) {
    ChunkManager& manager = MakeRoad(FiveTemplates());
    player.GetTransform().SetPosition({50.0f, 0.0f});
    // It lies 150 behind the bike and is still there at the end, since the first child is exempt
    // from removal.
    Children(manager).front()->GetTransform().SetPosition({-100.0f, 0.0f});  // Chunk_0
    struct Case {
        const char* name;
        float x;
        bool removed;
    };
    // The bike is at 50, so the limit lies at 30. The comparison is strict: a chunk exactly 20
    // behind stays, one at 29.999 goes.
    const Case cases[] = {
        {"Exactly20", 30.0f, false}, {"AHairFurther", 29.999f, true}, {"Ahead", 80.0f, false}};
    std::vector<SceneObject*> chunks;
    for (const Case& c : cases) {
        SceneObject& chunk =
            host.World().Instantiate(test::SizedChunk(c.name, 10.0f), &manager.GetTransform());
        chunk.GetTransform().SetPosition({c.x, 0.0f});
    }

    host->GetTime().SetTimeScale(0.0f);  // frames without a fixed step remove nothing
    host.Frames(3);
    EXPECT_NE(host.World().Find("AHairFurther"), nullptr);

    host->GetTime().SetTimeScale(1.0f);
    Steps(1);  // on the menu: removal runs in every state
    for (const Case& c : cases) {
        EXPECT_EQ(host.World().Find(c.name) == nullptr, c.removed) << c.name;
    }
    // Further steps show that Chunk_0 is spared for good and not just removed later than the
    // others.
    Steps(20);
    EXPECT_NE(host.World().Find("Chunk_0"), nullptr);
}

struct StateCase {
    GameState state;
    bool spawns;
};

// GoogleTest finds this overload by argument-dependent lookup and uses it to print the parameter
// of a failing case.
void PrintTo(const StateCase& c, std::ostream* out) {
    PrintTo(c.state, out);
}

class ChunkManagerStateTest : public test::RoadTest,
                              public testing::WithParamInterface<StateCase> {};

TEST_P(ChunkManagerStateTest, OneChunkIsAddedPerFrameOnlyInARun) {
    SetFirstLaunchDone(true);
    // Even five chunks of length 12 end far short of x = 980, so the distance rule asks for a
    // chunk in each frame and the state alone decides.
    player.GetTransform().SetPosition({1000.0f, 0.0f});  // far ahead of any front
    MakeRoad(FiveTemplates());
    host.Frames(1);  // Start
    GameController::gameState = GetParam().state;
    MadeCounter::made = 0;

    host.Frames(3);
    EXPECT_EQ(MadeCounter::made, GetParam().spawns ? 3 : 0);

    SetFirstLaunchDone(false);  // read as a run begins, not in every frame
    host.Frames(2);
    // Clearing the preference in mid-run changes nothing, so two more frames bring the count from
    // 3 to 5. Passing through the menu begins a new run, which reads the cleared preference and
    // adds no more.
    EXPECT_EQ(MadeCounter::made, GetParam().spawns ? 5 : 0);
    GameController::gameState = GameState::MENU;
    host.Frames(1);
    GameController::gameState = GetParam().state;
    host.Frames(2);
    EXPECT_EQ(MadeCounter::made, GetParam().spawns ? 5 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    States, ChunkManagerStateTest,
    testing::Values(StateCase{GameState::GAME, true}, StateCase{GameState::MENU, false},
                    StateCase{GameState::SHOP, false}, StateCase{GameState::SETTINGS, false},
                    StateCase{GameState::PAUSE, false}, StateCase{GameState::STATS, false},
                    StateCase{GameState::DEAD, false}, StateCase{GameState::TUTORIAL, false}),
    [](const auto& info) { return test::StateCaseName(info); });

TEST_F(ChunkManagerTest, AChunkIsAddedInTheFrameTheBikePassesTwentyBeforeTheFront) {
    SetFirstLaunchDone(true);
    ChunkManager& manager = MakeRoad(FiveTemplates());
    host.Frames(1);  // reset: the front is Chunk_0 at x = 0
    GameController::gameState = GameState::GAME;
    MadeCounter::made = 0;

    // Exactly 20 before the front at x = 0 is not yet close enough; -19.99 is.
    player.GetTransform().SetPosition({-20.0f, 0.0f});
    host.Frames(1);
    EXPECT_EQ(MadeCounter::made, 0);

    player.GetTransform().SetPosition({-19.99f, 0.0f});
    host.Frames(1);
    EXPECT_EQ(MadeCounter::made, 1);
    // The shortest chunk the spawner can pick is 6 long, so the new front lies at 18 or beyond,
    // about 38 ahead of the bike.
    host.Frames(5);  // the new front lies further than 20 ahead
    EXPECT_EQ(MadeCounter::made, 1);
    EXPECT_GT(X(*manager.activeChunk), 15.0f);
}

TEST_F(ChunkManagerTest, TooFewTemplatesAreReportedAndPlaceNothing) {
    test::LogCapture log(host->GetLog());
    SetFirstLaunchDone(true);
    // A reset lays copies of template two, which a list of two doesn't have. Both the reset in the
    // first frame and the direct SpawnChunk call leave Chunk_0 as the one child.
    ChunkManager& manager =
        MakeRoad({test::SizedChunk("T0", 5.0f), test::SizedChunk("T1", 5.0f)}, 3);
    host.Frames(1);
    manager.SpawnChunk();
    EXPECT_EQ(manager.GetTransform().ChildCount(), 1);
    EXPECT_TRUE(log.Contains("ChunkManager: needs at least three chunk templates"));
}

}  // namespace
