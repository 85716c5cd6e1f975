/*
 * Compares the scene with a set of rules once a frame and records each mismatch without changing
 * the game. EndFrame runs four checks, each of which decides from the game state whether it
 * applies. They report through Broken, which logs, keeps and counts. Only the pause check carries
 * something from one frame to the next: a snapshot of the values that must not change.
 */
#include "game/race_invariants.h"

#include <algorithm>
#include <limits>
#include <memory>

#include <nlohmann/json.hpp>

#include "engine/app/engine.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/event_system.h"
#include "engine/ui/panel_group.h"
#include "engine/ui/text.h"
#include "game/game_controller.h"
#include "progress/player_prefs_manager.h"
#include "riding/player_controller.h"
#include "road/chunk_caracs.h"
#include "road/chunk_manager.h"

namespace {

using State = GameController::GameState;

/// The texts that show the player's gem balance, on whichever screen shows them.
constexpr const char* kBalanceTexts[] = {"T_Gems_Menu", "T_Gems_Shop", "T_Gems_Stats",
                                         "T_Gems_Settings", "TotalText"};

/// Active, and under no hidden panel group.
bool OnScreen(const engine::SceneObject& element) {
    if (!element.ActiveInHierarchy()) {
        return false;
    }
    // Being active is not enough: CanvasManager hides a screen by setting its group's alpha to 0
    // and leaves the object active. The climb covers groups at every level above the element, and
    // on the element itself.
    for (const engine::Transform* node = &element.GetTransform(); node; node = node->Parent()) {
        const auto* group = node->Object().GetComponent<engine::PanelGroup>();
        if (group && group->Alpha() <= 0.0f) {
            return false;
        }
    }
    return true;
}

}  // namespace

RaceInvariants::RaceInvariants(engine::Engine& engine) : engine_(engine) {}

RaceInvariants& RaceInvariants::Install(engine::Engine& engine) {
    auto& watch = engine.AddSystem(std::make_unique<RaceInvariants>(engine));
    // The reporter holds a reference to the watch, which the engine owns, and reads the count when
    // the report is written, not now.
    engine.AddReporter(
        [&watch](nlohmann::json& report) { report["invariantsBroken"] = watch.ViolationCount(); });
    return watch;
}

void RaceInvariants::EndFrame() {
    const GameController* gc = GameController::Instance;
    if (!gc || !gc->Player || !gc->PPM) {
        // Without a complete scene there is nothing to compare; dropping the snapshot keeps a
        // pause in the next scene from being measured against this one.
        paused_.reset();
        return;
    }
    CheckRoadAhead();
    CheckFall();
    CheckBalanceShown();
    CheckPaused();
}

void RaceInvariants::CheckRoadAhead() {
    const GameController& gc = *GameController::Instance;
    if (GameController::gameState != State::GAME || !gc.ChM) {
        return;
    }
    // Starting from minus infinity makes a road without chunks fail the test instead of passing
    // unnoticed.
    float front = -std::numeric_limits<float>::infinity();
    const engine::Transform& road = gc.ChM->GetTransform();
    for (int i = 0; i < road.ChildCount(); ++i) {
        const engine::SceneObject& chunk = road.Child(i)->Object();
        if (const auto* caracs = chunk.GetComponent<ChunkCaracs>();
            caracs && !chunk.DestroyRequested()) {
            // A chunk's position is its middle, so half its size is added to reach the front edge.
            // A chunk of size 20 at x = 40 ends at 50; a bike at 41 needs road up to 51, so that
            // is reported.
            front = std::max(front, chunk.GetTransform().Position().x + 0.5f * caracs->size);
        }
    }
    const float bike = gc.Player->GetTransform().Position().x;
    if (front < bike + kRoadAhead) {
        Broken("the road ends " + std::to_string(front - bike) + " units from the bike in a race");
    }
}

void RaceInvariants::CheckFall() {
    const GameController& gc = *GameController::Instance;
    const auto* rider = gc.Player->GetComponent<PlayerController>();
    const float y = gc.Player->GetTransform().Position().y;
    if (rider && GameController::gameState == State::GAME && y < rider->fallDepth) {
        Broken("the bike races on at y = " + std::to_string(y) + ", below the road");
    }
}

void RaceInvariants::CheckBalanceShown() {
    const State state = GameController::gameState;
    if (state == State::GAME || state == State::PAUSE || state == State::TUTORIAL) {
        return;
    }
    auto* events = engine_.GetSystem<engine::EventSystem>();
    if (!events) {
        return;
    }
    // The store is the reference, not GEMS, and the texts are compared as strings: any label or
    // separator around the number would count as a mismatch.
    const std::string stored = std::to_string(GameController::Instance->PPM->LoadGems());
    for (const char* name : kBalanceTexts) {
        const engine::SceneObject* element = events->FindElement(name);
        const auto* text = element ? element->GetComponent<engine::Text>() : nullptr;
        if (text && OnScreen(*element) && text->GetText() != stored) {
            Broken(std::string(name) + " shows " + text->GetText() + " gems, the store holds " +
                   stored);
        }
    }
}

void RaceInvariants::CheckPaused() {
    if (GameController::gameState != State::PAUSE) {
        paused_.reset();
        return;
    }
    const Still now = Now();
    // The first paused frame supplies the snapshot, and later frames must equal it exactly, with
    // no tolerance.
    if (!paused_) {
        paused_ = now;
    } else if (!(now == *paused_)) {
        Broken("the world moved while paused");
        // Taking the new values as the reference reports a single jump once; movement that goes on
        // is reported in each frame.
        paused_ = now;
    }
}

RaceInvariants::Still RaceInvariants::Now() const {
    const engine::Transform& bike = GameController::Instance->Player->GetTransform();
    return {bike.Position(),       bike.Rotation(),      engine_.GetTime().TimeSinceStart(),
            GameController::SCORE, GameController::GEMS, GameController::CURR_GEMS};
}

void RaceInvariants::Broken(const std::string& rule) {
    const std::string line =
        "invariant broken: frame " + std::to_string(engine_.GetTime().FrameCount()) + ": " + rule;
    engine_.GetLog().Error(line);
    // Limits memory, not the count: after 150 broken rules 100 lines are kept and count_ is 150.
    if (violations_.size() < kKeptViolations) {
        violations_.push_back(line);
    }
    ++count_;
}
