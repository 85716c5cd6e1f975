/*
 * Adds the compliance panels, dialogs and their buttons to a game scene whose screens already
 * stand. The dialogs are built first because the quit, rate and evaluation parts all need the
 * stack or canvas they return.
 */
#include "content/game_compliance.h"

#include "content/compliance_panels.h"
#include "content/dialogs.h"
#include "content/game_screens.h"
#include "content/ui_kit.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "engine/ui/panel_group.h"
#include "game/canvas_manager.h"
#include "game/game_controller.h"
#include "sdk/ad_manager.h"

namespace content {

void BuildGameCompliance(engine::World& world, const GameScreens& screens, GameController& gc) {
    namespace pal = palette;
    using framework::DialogType;
    constexpr engine::Vec2 kRowButton{300.0f, 130.0f};

    // The default layer has just the two text panels, with no settings or contact panel.
    BuildComplianceLayer(world, {});
    // No message is passed, so nothing here may open DialogType::Message.
    const SceneDialogs dialogs = BuildDialogs(world, std::nullopt);
    UiKit ui(world);
    AddDialogButton(ui, gc.CM->MENU_CG->Object(), "ButtonQuit", "退出", {40.0f, -40.0f},
                    {200.0f, 110.0f}, pal::kPink, *dialogs.stack, DialogType::QuitGame, kTopLeft);

    // Buttons 300 wide at steps of 320 leave gaps of 20.
    engine::SceneObject& row = *screens.settingsCompliance;
    AddComplianceButton(ui, row, ComplianceButton::PrivacyPolicy, "SettingsPrivacyPolicyButton",
                        {-320.0f, 0.0f}, kRowButton);
    AddComplianceButton(ui, row, ComplianceButton::UserAgreement, "SettingsUserAgreementButton",
                        {0.0f, 0.0f}, kRowButton);
    AddDialogButton(ui, row, "SettingsRateButton", "评分", {320.0f, 0.0f}, kRowButton, pal::kGold,
                    *dialogs.stack, DialogType::RateGame);

    gc.EvaluationPanel = &BuildEvaluationPanel(dialogs);
    gc.adManager = &world.CreateObject("AdManager").AddComponent<AdManager>();
}

}  // namespace content
