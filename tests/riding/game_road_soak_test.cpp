// The autopilot on the game's own road: the shipped chunk templates streamed ahead of the bike as
// in a run, replayed after every crash. A careful rider should last for minutes there.

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "content/chunk_loader.h"
#include "content/riding_behaviours.h"
#include "content/road_assembly.h"
#include "engine/prefs/preference_store.h"
#include "riding/autopilot.h"
#include "road/chunk_manager.h"
#include "tests/riding/riding_fixture.h"

namespace test {
namespace {

using State = GameController::GameState;

TEST(GameRoadSoak, ACarefulRiderLastsForMinutes) {
    RidingScene scene;
    scene.host.World().Destroy(*scene.road);  // the game's road instead
    scene.host->GetPrefs().SetInt("FIRSTLAUNCH", 1);
    content::RegisterRidingBehaviours();
    ChunkManager& road = content::BuildRoad(
        scene.host.World(),
        content::LoadRoadTemplates(std::filesystem::path(MOTOFLIP_CONTENT_DIR) / "chunks"),
        scene.bike);
    const engine::Vec2 start{0.0f, RidingScene::kRideHeight};
    scene.StartRun(State::GAME, 1);

    Autopilot pilot;
    constexpr int kFrames = 60 * 60 * 4;  // four minutes
    int runs = 1;
    int flips = 0;
    int lastFlips = 0;
    float distance = 0.0f;
    float longest = 0.0f;
    int runFrames = 0;
    int longestRunFrames = 0;
    for (int frame = 0; frame < kFrames; ++frame) {
        if (GameController::gameState == State::DEAD && !PlayerController::isDead) {
            // The game-over screen and its replay: bike and road back at the start.
            const float ridden = scene.bike->GetTransform().Position().x - start.x;
            distance += ridden;
            longest = std::max(longest, ridden);
            scene.bike->GetTransform().SetPosition(start);
            scene.bike->GetTransform().SetRotation(0.0f);
            road.ResetRoad();
            GameController::gameState = State::GAME;
            ++runs;
            runFrames = 0;
        }
        scene.host.Frame(pilot.Next(*scene.host));
        flips += std::max(0, scene.pc->flipsMadeThisRace - lastFlips);
        lastFlips = scene.pc->flipsMadeThisRace;
        if (!PlayerController::isDead) {
            longestRunFrames = std::max(longestRunFrames, ++runFrames);
        }
    }
    distance += scene.bike->GetTransform().Position().x - start.x;
    std::ostringstream counts;
    counts << runs << " runs, " << flips << " flips, " << distance << " m ridden, longest run "
           << longestRunFrames / 60.0f << " s ("
           << std::max(longest, scene.bike->GetTransform().Position().x) << " m)";
    ::testing::Test::RecordProperty("ride", counts.str());
    EXPECT_GE(longestRunFrames, 60 * 60) << counts.str();
}

}  // namespace
}  // namespace test
