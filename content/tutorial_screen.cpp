#include "content/tutorial_screen.h"

#include "content/ui_kit.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/image.h"
#include "engine/ui/panel_group.h"
#include "engine/ui/rect_node.h"
#include "tutorial/helper_panel.h"
#include "tutorial/tutorial_manager.h"

namespace content {

namespace {

namespace pal = palette;

constexpr engine::Color kBlack{0.0f, 0.0f, 0.0f, 1.0f};

}  // namespace

TutorialManager& BuildTutorialScreen(UiKit& ui, engine::PanelGroup& screen) {
    engine::SceneObject& s = screen.Object();
    // High on the screen: the bike and the road ahead stay in view below it.
    ui.Panel(s, "TutoGlow", {0.0f, -318.0f}, {1004.0f, 324.0f}, pal::kCyan.WithAlpha(0.5f), 60.0f,
             kTop);
    auto& card = ui.Panel(s, "TutoCard", {0.0f, -330.0f}, {980.0f, 300.0f}, pal::kInk, 48.0f, kTop);
    ui.Panel(card.Object(), "TutoAccent", {0.0f, -14.0f}, {220.0f, 10.0f}, pal::kGold, 5.0f, kTop);
    auto& instruction = ui.Label(card.Object(), "T_Tuto", "", {0.0f, -10.0f}, 66, pal::kWhite,
                                 kCentre, {920.0f, 240.0f});
    // Last, so that it covers the rest of the screen when it is black.
    auto& black = ui.Fill(s, "BlackScreen", kBlack.WithAlpha(0.0f));

    auto& tutorial = s.AddComponent<TutorialManager>();
    tutorial.T_Tuto = &instruction;
    tutorial.BlackScreen = &black;
    return tutorial;
}

HelperPanel& BuildHelperPanel(UiKit& ui, engine::SceneObject& parent) {
    engine::SceneObject& root = ui.Box(parent, "HelperPanel", {0.0f, 0.0f}, {0.0f, 0.0f});
    auto& rootRect = root.Get<engine::RectNode>();
    rootRect.SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});  // the whole screen, as its shade
    // Below the menu's quit button, in the top left corner.
    ui.Button(
        root, "BtnHelp", "?", {40.0f, -180.0f}, {130.0f, 130.0f}, pal::kViolet, [] {}, kTopLeft,
        80);

    // The pop-up: a shade that takes every press, and the card with the controls.
    auto& panel = ui.Fill(root, "Panel", pal::kShade);
    panel.SetRaycastTarget(true);
    auto& card = ui.Panel(panel.Object(), "Image", {0.0f, 0.0f}, {900.0f, 860.0f}, pal::kInk);
    ui.Label(card.Object(), "HelpTitle", "玩法", {0.0f, 320.0f}, 90, pal::kGold);
    ui.Label(card.Object(), "HelpText",
             "按住屏幕：车轮着地时加速\n在空中按住：翻转车辆\n每转一整圈算一次翻转\n"
             "收集宝石，在商店换新车和新主题\n车身撞到障碍物游戏结束",
             {0.0f, 20.0f}, 50, pal::kWhite, kCentre, {820.0f, 460.0f});
    ui.Button(card.Object(), "BtnReturn", "返回", {0.0f, -320.0f}, {420.0f, 140.0f}, pal::kCyan,
              [] {});

    // The panel wires the buttons itself when it is created (or removes itself).
    return root.AddComponent<HelperPanel>();
}

}  // namespace content
