/*
 * Writes the running game's state into a JSON report through a callback registered with the
 * engine. The values are read when the callback runs, from static counters and from the objects
 * the controller points to. Parts whose object is absent are left out.
 */
#include "content/game_report.h"

#include <array>

#include <nlohmann/json.hpp>

#include "common/scene_object_extension.h"
#include "engine/app/engine.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/world.h"
#include "engine/ui/panel_group.h"
#include "engine/ui/text.h"
#include "game/canvas_manager.h"
#include "game/game_controller.h"
#include "riding/player_controller.h"
#include "road/chunk_manager.h"

namespace content {

namespace {

// The names follow the order of GameState, so a new state needs its name at the same place. A
// value outside the table gives "?".
const char* StateName(GameController::GameState state) {
    static constexpr std::array<const char*, 8> kNames = {"MENU",  "SHOP",  "GAME", "SETTINGS",
                                                          "PAUSE", "STATS", "DEAD", "TUTORIAL"};
    auto index = static_cast<std::size_t>(state);
    return index < kNames.size() ? kNames[index] : "?";
}

// Lists the shown groups by field name, in table order. Several can appear at once, and none gives
// an empty array.
void ReportScreens(const CanvasManager& cm, nlohmann::json& out) {
    const std::pair<const char*, const engine::PanelGroup*> groups[] = {
        {"MENU_CG", cm.MENU_CG},   {"SHOP_CG", cm.SHOP_CG},
        {"GAME_CG", cm.GAME_CG},   {"GAME_OVER_CG", cm.GAME_OVER_CG},
        {"PAUSE_CG", cm.PAUSE_CG}, {"SETTINGS_CG", cm.SETTINGS_CG},
        {"STATS_CG", cm.STATS_CG}, {"TUTORIAL_CG", cm.TUTORIAL_CG}};
    out = nlohmann::json::array();
    for (auto [name, group] : groups) {
        if (SceneObjectExtension::Shown(group)) {
            out.push_back(name);
        }
    }
}

// Hidden texts are included too. Objects sharing a name share a key, so the last one visited wins.
void ReportTexts(const engine::World& world, nlohmann::json& out) {
    out = nlohmann::json::object();
    for (const auto& object : world.Objects()) {
        if (auto* text = object->GetComponent<engine::Text>()) {
            out[object->Name()] = text->GetText();
        }
    }
}

void Report(engine::Engine& engine, nlohmann::json& report) {
    GameController* gc = GameController::Instance;
    // Without a controller the report is left untouched.
    if (!gc) {
        return;
    }
    report["state"] = StateName(GameController::gameState);
    report["SCORE"] = GameController::SCORE;
    report["bestScore"] = GameController::bestScore;
    report["GEMS"] = GameController::GEMS;
    report["CURR_GEMS"] = GameController::CURR_GEMS;
    report["CurrentCoin"] = GameController::CurrentCoin;
    report["COUNT"] = GameController::COUNT;
    report["groundedWheels"] = PlayerController::groundedWheels;
    report["isDead"] = PlayerController::isDead;
    if (gc->Player) {
        const auto& bike = gc->Player->GetTransform();
        auto& rider = gc->Player->Get<PlayerController>();
        report["flips"] = rider.flipsMadeThisRace;
        report["bike"] = {
            {"x", bike.Position().x}, {"y", bike.Position().y}, {"angle", bike.Rotation()}};
        // Speed is added after the assignment above, which replaces the whole "bike" object. A
        // bike without a body has no speed entry.
        if (auto* body = gc->Player->GetComponent<engine::Rigidbody>()) {
            report["bike"]["speed"] = body->Velocity().Length();
        }
    }
    if (gc->CM) {
        ReportScreens(*gc->CM, report["screens"]);
    }
    ReportTexts(engine.GetWorld(), report["texts"]);
    if (gc->ChM) {
        report["chunks"] = gc->ChM->Object().GetTransform().ChildCount();
    }
}

}  // namespace

void AddGameReport(engine::Engine& engine) {
    // The callback holds the engine by reference, so it must not run after the engine is gone.
    engine.AddReporter([&engine](nlohmann::json& report) { Report(engine, report); });
}

}  // namespace content
