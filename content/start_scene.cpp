/*
 * Assembles the start-up scene in dependency order. The SDK objects come first, then the dialogs,
 * whose stack the compliance layer needs, then the visible screen, and last the compliance layer.
 * The screen is laid out by hand in canvas units, with the road, the notice and the lower buttons
 * measured up from the bottom edge, while the bike is scaled from its own geometry so that its
 * wheels meet the road.
 */
#include "content/start_scene.h"

#include <string>

#include "content/bike_art.h"
#include "content/bike_geometry.h"
#include "content/compliance_panels.h"
#include "content/dialogs.h"
#include "content/game_scene.h"
#include "content/ui_kit.h"
#include "engine/render/sprite.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "framework/template_buttons.h"
#include "sdk/development_only.h"
#include "sdk/first_in.h"
#include "sdk/version.h"

namespace content {

namespace {

using engine::Vec2;
namespace pal = palette;

constexpr engine::Color kNight = engine::Color::Hex(0x1B0A3C);
constexpr Vec2 kBottomButton{440.0f, 130.0f};
/// Canvas units per bike unit of the picture on the start screen.
constexpr float kBikeScale = 190.0f;

// The checks run in order and the first match wins; a build that is none of the three channels
// gets the last label.
const char* ChannelName() {
    if (Version::IsXiaoMi()) {
        return "小米";
    }
    if (Version::IsOppo()) {
        return "OPPO";
    }
    return Version::IsVivo() ? "vivo" : "测试";
}

/// The first bike of the shop on the road line, drawn from its sprites.
void Bike(UiKit& ui, engine::SceneObject& parent, Vec2 centre) {
    const BikeSprites bike = DrawBike(BikeDesigns().front());
    // A box without size marks the bike's origin; the parts are placed relative to it, so moving
    // the box moves the whole bike.
    engine::SceneObject& box = ui.Box(parent, "StartBike", centre, {0.0f, 0.0f});
    auto place = [&](const char* name, const std::shared_ptr<const engine::Sprite>& sprite,
                     Vec2 at) {
        const engine::SpriteBounds& b = sprite->Bounds();
        // A sprite's origin need not be its middle, so the centre of its bounds is added before
        // scaling. Bounds from -0.5 to 1.5 along an axis have their centre at 0.5, which shifts
        // the picture by 0.5 * 190 = 95 units.
        ui.Picture(box, name, sprite, (at + (b.min + b.max) * 0.5f) * kBikeScale,
                   sprite->Size() * kBikeScale);
    };
    place("StartBikeRearWheel", bike.wheel, bike::kRearAxle);
    place("StartBikeFrontWheel", bike.wheel, bike::kFrontAxle);
    place("StartBikeBody", bike.body, {0.0f, 0.0f});
}

void BuildStartScreen(engine::World& world) {
    UiKit ui(world);
    engine::SceneObject& canvas = ui.Canvas("Canvas");
    engine::SceneObject& s = ui.Fill(canvas, "StartBackground", kNight).Object();

    // The road: a glowing line with the bike on it.
    constexpr float kRoadY = 980.0f;
    // Wider than the widest canvas, so the road runs off both sides.
    ui.Panel(s, "StartRoadGlow", {0.0f, kRoadY}, {1300.0f, 44.0f}, pal::kPink.WithAlpha(0.25f),
             22.0f, kBottom);
    ui.Panel(s, "StartRoad", {0.0f, kRoadY + 16.0f}, {1300.0f, 12.0f}, pal::kPink, 6.0f, kBottom);
    // The lowest point of the wheels, in canvas units from the bike's origin.
    const float wheelBottom = (bike::kRearAxle.y - bike::kWheelRadius) * kBikeScale;
    // kRoadY + 28 is the top of the line, 1008. Subtracting wheelBottom rests the wheels on it,
    // and 960 changes from heights above the bottom edge to the box's coordinates, leaving the
    // wheel bottoms at y = 48. A change to the line's offset or thickness must be carried into the
    // 28.
    Bike(ui, s, {0.0f, kRoadY + 28.0f - wheelBottom - 960.0f});

    ui.Label(s, "StartTitle", "摩托翻转", {0.0f, -230.0f}, 170, pal::kGold, kTop,
             {1000.0f, 240.0f});
    ui.Label(s, "StartSubtitle", "MOTO FLIP", {0.0f, -450.0f}, 64, pal::kCyan, kTop);

    auto& play = ui.Button(
        s, "ButtonPlay", "开始游戏", {0.0f, -250.0f}, {700.0f, 190.0f}, pal::kLime, [] {}, kCentre,
        80);
    // The button's own handler is empty; this component does the work and needs the scene index.
    play.Object().AddComponent<framework::ButtonPlay>().gotoIndex = kGameSceneIndex;
    play.SetFocusFirst(true);  // keys and pads start from it

    AddComplianceButton(ui, s, ComplianceButton::Setting, "BtnSetting", {-40.0f, -40.0f},
                        {220.0f, 110.0f}, kTopRight);
    AddComplianceButton(ui, s, ComplianceButton::PrivacyPolicy, "PrivacyPolicyButton",
                        {-240.0f, 350.0f}, kBottomButton, kBottom);
    AddComplianceButton(ui, s, ComplianceButton::UserAgreement, "UserAgreementButton",
                        {240.0f, 350.0f}, kBottomButton, kBottom);
    // Stacked with 20 units between the rows: this one spans 200 to 330, the pair above starts at
    // 350, and the notice below ends at 150.
    AddComplianceButton(ui, s, ComplianceButton::Email, "EmailButton", {0.0f, 200.0f},
                        kBottomButton, kBottom);

    ui.Label(s, "HealthNotice",
             "抵制不良游戏，拒绝盗版游戏。注意自我保护，谨防受骗上当。\n"
             "适度游戏益脑，沉迷游戏伤身。合理安排时间，享受健康生活。",
             {0.0f, 40.0f}, 30, pal::kWhite.WithAlpha(0.75f), kBottom, {1040.0f, 110.0f});
    ui.Prompt(pal::kGold);  // what the player is told here, such as a failed login
}

}  // namespace

void BuildStartScene(engine::World& world) {
    world.CreateObject("FirstIn").AddComponent<FirstIn>();
    // Release scenes keep every developer switch off.
    world.CreateObject("DevelopmentOnly").AddComponent<DevelopmentOnly>();

    // The std::string around the first literal makes + join text; two plain character pointers
    // cannot be added.
    const SceneDialogs dialogs = BuildDialogs(
        world, MessageText{"关于游戏",
                           std::string("摩托翻转 1.0.0（") + ChannelName() +
                               "版）\n按住屏幕加速，空中按住翻转，收集宝石解锁新的摩托和赛道。"});
    BuildStartScreen(world);
    ComplianceLayer layer;
    layer.startScreen = true;
    layer.dialogs = dialogs.stack;
    BuildComplianceLayer(world, layer);
}

}  // namespace content
