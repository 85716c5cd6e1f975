#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "content/road_curve.h"
#include "engine/scene/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_node.h"
#include "riding/autopilot.h"
#include "tests/riding/riding_fixture.h"

namespace test {
namespace {

using State = GameController::GameState;
using Type = engine::InputEvent::Type;

bool Has(const engine::FrameInput& input, Type type) {
    for (const engine::InputEvent& e : input.events) {
        if (e.type == type) {
            return true;
        }
    }
    return false;
}

class AutopilotTest : public RidingTest {};

TEST_F(AutopilotTest, TapsPlayOnTheMenuAndReplayOnceTheGameOverScreenIsUp) {
    Autopilot::Options options;
    options.playButton = "Go";
    options.replayButton = "Again";
    options.tapRetryFrames = 5;
    Autopilot pilot(options);
    // The buttons it taps, on a canvas: it taps only what is there.
    host->AddSystem(std::make_unique<engine::EventSystem>(*host));
    engine::SceneObject& canvas = host.World().CreateObject("Canvas");
    canvas.AddComponent<engine::Canvas>();
    for (const char* name : {"Go", "Again"}) {
        host.World().CreateObject(name, &canvas.GetTransform()).AddComponent<engine::RectNode>();
    }

    GameController::gameState = State::MENU;
    EXPECT_EQ(pilot.Next(*host).taps, std::vector<std::string>{"Go"});
    EXPECT_TRUE(Has(pilot.Next(*host), Type::PointerUp));  // the tap's release
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(pilot.Next(*host).taps.empty());  // the screen may still be changing
    }
    EXPECT_EQ(pilot.Next(*host).taps, std::vector<std::string>{"Go"});
    pilot.Next(*host);

    // Riding holds; dying lets go; the game-over screen gets its tap.
    GameController::gameState = State::GAME;
    engine::FrameInput ride = pilot.Next(*host);
    ASSERT_TRUE(Has(ride, Type::PointerDown));
    EXPECT_EQ(ride.events.front().position, options.holdPoint);
    GameController::gameState = State::DEAD;
    PlayerController::isDead = true;
    EXPECT_TRUE(Has(pilot.Next(*host), Type::PointerUp));
    for (int i = 0; i < 10; ++i) {
        EXPECT_TRUE(pilot.Next(*host).taps.empty());
    }
    PlayerController::isDead = false;
    EXPECT_EQ(pilot.Next(*host).taps, std::vector<std::string>{"Again"});
}

/// A course at y = -50, away from the scene's flat road: a flat run-up, a kicker over a drop of 12
/// units (a flight of a second or more, time for a flip), a landing run-out and a long climb
/// back, over and over, the corners rounded as the game's road is.
void BuildCourse(RidingScene& scene) {
    std::vector<engine::Vec2> corners{{-40.0f, -50.0f}};
    auto go = [&](float dx, float dy) { corners.push_back(corners.back() + engine::Vec2{dx, dy}); };
    go(70.0f, 0.0f);
    while (corners.back().x < 3000.0f) {
        go(5.0f, 1.5f);    // kicker
        go(1.0f, 0.0f);    // lip
        go(0.2f, -13.5f);  // drop
        go(30.0f, 0.0f);   // landing
        go(90.0f, 12.0f);  // climb back
        go(30.0f, 0.0f);   // run-up
    }
    engine::SceneObject& course = scene.host.World().CreateObject("Course");
    course.SetTag("Road");
    auto& edges = course.AddComponent<engine::EdgeChainCollider>();
    edges.SetPoints(content::RoundCorners(corners, 1.0f));
    edges.SetFriction(RidingScene::kRoadFriction);
}

struct SoakCounts {
    int frames = 0;
    int runs = 1;
    int deaths = 0;
    int flips = 0;
    int jumps = 0;    // flights of half a second or more
    int upright = 0;  // ... landed within 45 degrees of upright and ridden on
    int crashed = 0;  // ... that ended in a death right after landing
    float distance = 0.0f;

    std::string Describe() const {
        std::ostringstream out;
        out << frames << " frames, " << runs << " runs, " << deaths << " deaths, " << flips
            << " flips, " << jumps << " jumps: " << upright << " landed upright, " << crashed
            << " crashed; " << distance << " m ridden";
        return out.str();
    }
};

/// Lets the autopilot ride the course for `frames` frames, restarting the run after each
/// game-over step as the replay button would.
SoakCounts Soak(RidingScene& scene, int frames) {
    BuildCourse(scene);
    constexpr engine::Vec2 kStart{0.0f, -50.0f + RidingScene::kRideHeight};
    scene.bike->GetTransform().SetPosition(kStart);
    scene.pc->fallDepth = kStart.y - 30.0f;
    scene.StartRun(State::GAME, 1);
    Autopilot pilot;
    SoakCounts counts;
    int lastFlips = 0;
    int airFrames = 0;
    int watching = -1;  // frames left to see whether a landing holds
    float runStart = kStart.x;
    for (int frame = 0; frame < frames; ++frame) {
        if (GameController::gameState == State::DEAD && !PlayerController::isDead) {
            counts.distance += scene.bike->GetTransform().Position().x - runStart;
            scene.bike->GetTransform().SetPosition(kStart);
            scene.bike->GetTransform().SetRotation(0.0f);
            runStart = kStart.x;
            GameController::gameState = State::GAME;
            ++counts.runs;
        }
        const bool aliveBefore = !PlayerController::isDead;
        scene.host.Frame(pilot.Next(*scene.host));
        counts.frames = frame + 1;
        PlayerController& pc = *scene.pc;
        if (aliveBefore && PlayerController::isDead) {
            ++counts.deaths;
            if (watching >= 0) {
                ++counts.crashed;
                watching = -1;
            }
        }
        counts.flips += std::max(0, pc.flipsMadeThisRace - lastFlips);
        lastFlips = pc.flipsMadeThisRace;
        if (PlayerController::isDead) {
            airFrames = 0;
            continue;
        }
        if (PlayerController::groundedWheels > 0) {
            if (airFrames >= 30) {
                ++counts.jumps;
                const float angle = std::remainder(scene.bike->GetTransform().Rotation(), 360.0f);
                if (std::abs(angle) < 45.0f) {
                    watching = 30;
                } else {
                    ++counts.crashed;
                }
            }
            airFrames = 0;
        } else {
            ++airFrames;
        }
        if (watching > 0 && --watching == 0) {
            ++counts.upright;
            watching = -1;
        }
    }
    counts.distance += scene.bike->GetTransform().Position().x - runStart;
    return counts;
}

TEST(AutopilotSoak, FlipsAndLandsUprightMoreOftenThanNot) {
    RidingScene scene;
    const SoakCounts counts = Soak(scene, 6000);
    ::testing::Test::RecordProperty("ride", counts.Describe());
    EXPECT_GE(counts.flips, 3) << counts.Describe();
    EXPECT_GE(counts.jumps, 8) << counts.Describe();
    EXPECT_GT(counts.upright, counts.jumps / 2) << counts.Describe();
    EXPECT_GT(counts.upright, counts.crashed) << counts.Describe();
}

TEST(AutopilotSoak, TheSameGameGivesTheSameRide) {
    RidingScene first;
    const SoakCounts a = Soak(first, 900);
    const engine::Vec2 end = first.bike->GetTransform().Position();
    RidingScene second;
    const SoakCounts b = Soak(second, 900);
    EXPECT_EQ(a.Describe(), b.Describe());
    EXPECT_EQ(end, second.bike->GetTransform().Position());
}

}  // namespace
}  // namespace test
