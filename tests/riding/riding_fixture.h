#pragma once
// A riding scene: a headless engine with physics and null audio, the game's sound effects, the
// statistics, a flat road tagged "Road" along y = 0 and a bike built from the game's template,
// standing on the road at x = 0 with kinematic wheels as on the menu. Press and Release drive the
// pointer. Making a scene resets the game's static state; RidingTest is a fixture holding one.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "audio/sounds_manager.h"
#include "content/bike_art.h"
#include "content/bike_factory.h"
#include "content/bike_geometry.h"
#include "content/sound_bank.h"
#include "content/sound_effects.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/physics/colliders.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheel_joint.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "engine/ui/text.h"
#include "game/game_controller.h"
#include "progress/player_prefs_manager.h"
#include "progress/stats_manager.h"
#include "riding/player_controller.h"
#include "tests/support/test_engine.h"
#include "tutorial/tutorial_manager.h"

namespace test {

class RidingScene {
public:
    /// The bike's origin above the road when both wheels rest on it.
    static constexpr float kRideHeight =
        -(content::bike::kRearAxle.y - content::bike::kWheelRadius);
    static constexpr float kFrame = 1.0f / 60.0f;
    static constexpr float kRoadFriction = 1.0f;

    RidingScene() {
        GameController::ResetGameState();
        physics.SetGravity(content::kRidingGravity);
        host->AddSystem(engine::AudioSystem::Null(*host));

        engine::SceneObject& soundsObject = host.World().CreateObject("Sounds");
        static content::SoundBank clips;  // rendered once for every scene of the program
        sounds = &content::AddSoundEffects(soundsObject, clips);

        engine::SceneObject& game = host.World().CreateObject("Game");
        prefs = &game.AddComponent<PlayerPrefsManager>();
        stats = &game.AddComponent<StatsManager>();
        stats->PPM = prefs;

        engine::SceneObject& text = host.World().CreateObject("T_FlipText");
        flipText = &text.AddComponent<engine::Text>();
        flipText->SetFontSize(kRestingFontSize);
        flipText->SetText("0");

        road = &Road(-40.0f, 400.0f, 0.0f, "Road");
        bike = &host.World().Instantiate(
            content::BikeTemplate(content::DrawBike(content::BikeDesigns().at(0))));
        bike->GetTransform().SetPosition({0.0f, kRideHeight});
        pc = bike->GetComponent<PlayerController>();
        pc->SM = stats;
        pc->T_FlipText = flipText;
    }

    /// A static line of edges from (x0, y) to (x1, y) with the given tag, as grippy as the
    /// game's road.
    engine::SceneObject& Road(float x0, float x1, float y, const std::string& tag) {
        engine::SceneObject& piece = host.World().CreateObject(tag);
        piece.SetTag(tag);
        std::vector<engine::Vec2> points;
        for (float x = x0; x <= x1; x += 2.0f) {
            points.push_back({x, y});
        }
        auto& edges = piece.AddComponent<engine::EdgeChainCollider>();
        edges.SetPoints(points);
        edges.SetFriction(kRoadFriction);
        return piece;
    }

    /// A static box centred on `at`.
    engine::SceneObject& Box(engine::Vec2 at, engine::Vec2 size, const std::string& tag,
                             bool trigger = false) {
        engine::SceneObject& box = host.World().CreateObject(tag);
        box.SetTag(tag);
        box.GetTransform().SetPosition(at);
        auto& collider = box.AddComponent<engine::BoxCollider>();
        collider.SetSize(size);
        collider.SetTrigger(trigger);
        return box;
    }

    void Frame(std::vector<engine::InputEvent> events = {}) {
        engine::FrameInput input;
        input.realDelta = kFrame;
        input.events = std::move(events);
        host.Frame(input);
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            Frame();
        }
    }
    void Press() { Frame({{engine::InputEvent::Type::PointerDown, engine::Vec2{540, 700}}}); }
    void Release() { Frame({{engine::InputEvent::Type::PointerUp, std::nullopt}}); }

    /// Starts a run as the game controller does (dynamic wheels, time scale 1.3) and lets the
    /// bike settle on the road.
    void StartRun(GameController::GameState state = GameController::GameState::GAME,
                  int settleFrames = 60) {
        Frames(1);  // the starts
        pc->SetKinematic(false);
        GameController::gameState = state;
        host->GetTime().SetTimeScale(1.3f);
        Frames(settleFrames);
    }

    /// Takes the bike out of gravity's reach, high above the road.
    void Float() {
        physics.SetGravity({0.0f, 0.0f});
        bike->GetTransform().SetPosition({0.0f, 50.0f});
    }

    /// Moves the bike onto what was just placed next to it: a resting body sleeps, and a sleeping
    /// body does not notice new colliders until something moves it.
    void Nudge() { bike->GetTransform().SetPosition(bike->GetTransform().Position()); }

    engine::SceneObject& Wheel(int index) const {
        return bike->GetTransform().Child(index)->Object();
    }
    engine::Rigidbody& WheelBody(int index) const {
        return *Wheel(index).GetComponent<engine::Rigidbody>();
    }
    float Angle() const { return bike->GetTransform().Rotation(); }

    static constexpr int kRestingFontSize = 80;

    TestEngine host;
    engine::PhysicsSystem& physics =
        host->AddSystem(std::make_unique<engine::PhysicsSystem>(*host));
    SoundsManager* sounds = nullptr;
    PlayerPrefsManager* prefs = nullptr;
    StatsManager* stats = nullptr;
    engine::Text* flipText = nullptr;
    engine::SceneObject* road = nullptr;
    engine::SceneObject* bike = nullptr;
    PlayerController* pc = nullptr;
};

class RidingTest : public ::testing::Test, public RidingScene {};

}  // namespace test
