/*
 * Steps a headless engine frame by frame and checks how the camera follows and zooms on the object
 * tagged Player. The constructor builds both objects, the tests set the body's velocity and the
 * static game state, and Frames advances the engine while checking the horizontal offset. Height
 * and size are checked by the tests once the frames have run.
 */
#include <memory>

#include <gtest/gtest.h>

#include "engine/physics/physics_system.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "game/game_controller.h"
#include "riding/camera_behavior.h"
#include "tests/riding/riding_fixture.h"
#include "tests/support/test_engine.h"

namespace test {
namespace {

using State = GameController::GameState;

/// A "Player" that glides at a set velocity, and the camera 3 units ahead and 2 above it.
class CameraBehaviorTest : public ::testing::Test {
protected:
    CameraBehaviorTest() {
        // The game state is static and outlives a test, so it is reset before the scene is built.
        GameController::ResetGameState();
        engine::SceneObject& player = host.World().CreateObject("Bike");
        player.SetTag("Player");
        body = &player.AddComponent<engine::Rigidbody>();
        body->SetKinematic(true);
        playerTransform = &player.GetTransform();
        engine::SceneObject& cam = host.World().CreateObject("Camera");
        cam.GetTransform().SetPosition({3.0f, 2.0f});
        camera = &cam.AddComponent<engine::Camera>();
        camera->SetSize(6.0f);
        cam.AddComponent<CameraBehavior>();
        cameraTransform = &cam.GetTransform();
    }

    // A failed ASSERT leaves only this helper; the calling test still goes on to its next line.
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            host.Frames(1);
            ASSERT_FLOAT_EQ(cameraTransform->Position().x, playerTransform->Position().x + 3.0f);
        }
    }

    TestEngine host;
    // Initialised after host, which it uses, and before the constructor body adds the Rigidbody.
    engine::PhysicsSystem& physics =
        host->AddSystem(std::make_unique<engine::PhysicsSystem>(*host));
    engine::Rigidbody* body = nullptr;
    engine::Transform* playerTransform = nullptr;
    engine::Transform* cameraTransform = nullptr;
    engine::Camera* camera = nullptr;
};

TEST_F(CameraBehaviorTest, FollowsAtAFixedOffsetAndTrailsTheHeight) {
    Frames(1);
    EXPECT_FLOAT_EQ(cameraTransform->Position().y, 2.0f * 0.99f);
    body->SetVelocity({20.0f, 0.0f});
    Frames(30);
    // Each frame keeps 99% of the height, so 1 + 30 frames leave 2 * 0.99^31, about 1.46.
    EXPECT_NEAR(cameraTransform->Position().y, 2.0f * std::pow(0.99f, 31.0f), 1e-4f);
    EXPECT_EQ(camera->Size(), 6.0f);  // no zoom outside a run
}

TEST_F(CameraBehaviorTest, ZoomsOutWithSpeedDuringARunAndKeepsTheZoomAfterIt) {
    GameController::gameState = State::GAME;
    body->SetVelocity({20.0f, 0.0f});
    Frames(600);
    EXPECT_NEAR(camera->Size(), 16.0f, 0.01f);

    // Standing still while DEAD leaves the size at 16; back in GAME, zero speed brings it down to
    // 6.
    GameController::gameState = State::DEAD;
    body->SetVelocity({});
    Frames(60);
    EXPECT_NEAR(camera->Size(), 16.0f, 0.01f);

    GameController::gameState = State::GAME;
    Frames(600);
    EXPECT_NEAR(camera->Size(), 6.0f, 0.01f);
}

}  // namespace
}  // namespace test
