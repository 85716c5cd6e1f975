/*
 * Start records the camera's offsets from the bike and the resting zoom; Update moves the camera
 * from those values, and Snap restores them in one step. Start must run first, since the other two
 * rely on what it records. It disables the component when there is no player, because Update uses
 * Player unchecked.
 */
#include "riding/camera_behavior.h"

#include "engine/app/engine.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "progress/game_status.h"

namespace {
constexpr float kHeightFollow = 0.01f;
constexpr float kZoomFollow = 0.015f;
constexpr float kZoomPerSpeed = 0.5f;
}  // namespace

void CameraBehavior::Start() {
    Player = GetWorld().FindWithTag("Player");
    if (!Player) {
        GetEngine().GetLog().Error("CameraBehavior: no object tagged \"Player\" to follow");
        SetEnabled(false);
        return;
    }
    initialDelta = GetTransform().Position().x - Player->GetTransform().Position().x;
    initialHeight_ = GetTransform().Position().y - Player->GetTransform().Position().y;
    if (const engine::Camera* camera = engine::Camera::Main(GetWorld())) {
        initialOrthoSize = camera->Size();
    }
}

void CameraBehavior::Snap() {
    if (!Player) {
        return;
    }
    const engine::Vec2 bike = Player->GetTransform().Position();
    GetTransform().SetPosition({bike.x + initialDelta, bike.y + initialHeight_});
    if (engine::Camera* camera = engine::Camera::Main(GetWorld())) {
        camera->SetSize(initialOrthoSize);
    }
}

void CameraBehavior::Update() {
    const engine::Vec2 bike = Player->GetTransform().Position();
    const engine::Vec2 own = GetTransform().Position();
    // Horizontal position is locked to the bike while height closes 1 % of the gap: camera at 2,
    // bike at 12 gives 2.1.
    GetTransform().SetPosition({bike.x + initialDelta, own.y + (bike.y - own.y) * kHeightFollow});

    if (GameStatus::gameState != GameStatus::GameState::GAME) {
        return;
    }
    engine::Camera* camera = engine::Camera::Main(GetWorld());
    const auto* body = Player->GetComponent<engine::Rigidbody>();
    if (!camera || !body) {
        return;
    }
    const float speed = body->Velocity().Length();
    const float size = camera->Size();
    // Eases towards the resting size plus half the speed: at size 5, resting size 5 and speed 10,
    // the target is 10 and this frame gives 5.075.
    camera->SetSize(size + (initialOrthoSize + kZoomPerSpeed * speed - size) * kZoomFollow);
}
