/*
 * Builds the privacy, agreement, settings and contact panels as UI objects out of a few nested
 * helpers. PanelRoot makes a full-screen root, Card puts a titled card into it, and the panel's
 * own function adds the contents and then the behaviour class. Button callbacks are empty here, as
 * the reactions are left to the behaviours added to the buttons and panels. The root's name is
 * passed down as a prefix for child names, and the order of creation decides which panel covers
 * another.
 */
#include "content/compliance_panels.h"

#include <utility>

#include "content/dialogs.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/panel_group.h"
#include "engine/ui/rect_node.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/text.h"
#include "framework/dialog_stack.h"
#include "sdk/compliance_buttons.h"
#include "sdk/compliance_panels.h"

namespace content {

namespace {

using engine::Vec2;
namespace pal = palette;

// The rows of the settings list are 160 apart, so a height of 130 leaves a gap of 30 between
// buttons.
constexpr Vec2 kListButton{620.0f, 130.0f};
constexpr Vec2 kCloseButton{520.0f, 140.0f};
/// The contact address of the publisher of the channels with a contact panel.
constexpr const char* kContactMail = "kefu@kestrane-games.com";

/// A full-screen panel under `canvas`, shaded, taking every press; its behaviour hides it once
/// the scene is built.
engine::SceneObject& PanelRoot(UiKit& ui, engine::SceneObject& canvas, const char* name) {
    // The shade is the root's first child, so the card added afterwards is drawn over it.
    engine::PanelGroup& group = ui.Screen(canvas, name);
    group.SetInteractable(true);
    group.SetBlocksInput(true);
    ui.Fill(group.Object(), std::string(name) + "Shade", pal::kShade);
    return group.Object();
}

/// The panel's card with its title at the top and its close button at the bottom.
engine::SceneObject& Card(UiKit& ui, engine::SceneObject& root, const std::string& title, Vec2 size,
                          const char* closeButton, const std::string& closeLabel) {
    // Child names start with the root's name: under UiCanvas_EmailPanel the card becomes
    // UiCanvas_EmailPanelCard.
    engine::SceneObject& card =
        ui.Panel(root, root.Name() + "Card", {0.0f, 0.0f}, size, pal::kInk, 48.0f).Object();
    // 80 less than the card's width leaves 40 on either side of the centred title: 820 on a card
    // 900 wide.
    ui.Label(card, root.Name() + "Title", title, {0.0f, -40.0f}, 72, pal::kGold, kTop,
             {size.x - 80.0f, 100.0f});
    // The callers pass the panel class's own kCloseButton as the name. Keep it that way, since the
    // empty callback does nothing by itself.
    ui.Button(
        card, closeButton, closeLabel, {0.0f, 50.0f}, kCloseButton, pal::kCyan, [] {}, kBottom);
    return card;
}

/// A panel with a long text that scrolls up and down; the panel fills in the text and the
/// heights when it shows.
template <typename Panel>
void TextPanel(UiKit& ui, engine::SceneObject& canvas, const char* name, const char* title) {
    constexpr Vec2 kCardSize{900.0f, 1640.0f};
    constexpr float kTitleBand = 170.0f;
    constexpr float kButtonBand = 220.0f;
    engine::SceneObject& root = PanelRoot(ui, canvas, name);
    engine::SceneObject& card = Card(ui, root, title, kCardSize, Panel::kCloseButton, "我知道了");

    // On a card 1640 high, 1640 - 170 - 220 leaves 1250 for the text. The button band is 50 higher
    // than the title band, so the middle of the free space lies 25 above the card's centre.
    const float viewHeight = kCardSize.y - kTitleBand - kButtonBand;
    const Vec2 viewCentre{0.0f, (kButtonBand - kTitleBand) / 2.0f};
    // The backing reaches 20 past the scaled text at the left and right and 10 at the top and
    // bottom: 524 * 1.5 + 40 = 826 wide, 1250 + 20 = 1270 high.
    ui.Panel(card, std::string(name) + "Page", viewCentre,
             {CompliancePanel::kTextWidth * kPolicyScale + 40.0f, viewHeight + 20.0f}, pal::kShade,
             24.0f);
    // The size is given before scaling: a height of 1250 / 1.5, about 833, fills 1250 on the card
    // once the scale is set. Without the division the viewport would run over the title and the
    // close button.
    engine::SceneObject& viewport =
        ui.Box(card, std::string("Viewport_") + name, viewCentre,
               {CompliancePanel::kTextWidth, viewHeight / kPolicyScale});
    viewport.GetTransform().SetLocalScale({kPolicyScale, kPolicyScale});
    auto& scroll = viewport.AddComponent<engine::ScrollView>();
    scroll.SetAxis(engine::ScrollAxis::Vertical);
    scroll.SetInertia(true);

    engine::SceneObject& content = ui.Box(viewport, std::string("Content_") + name, {0.0f, 0.0f},
                                          {CompliancePanel::kTextWidth, 0.0f}, kTop);
    // Both anchors sit on the viewport's top edge, one at the left and one at the right, so the
    // width follows the viewport with nothing added. The height stays zero until the panel sets
    // it.
    auto& area = content.Get<engine::RectNode>();
    area.SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
    area.SetSizeDelta({0.0f, 0.0f});
    scroll.SetContent(&area);

    engine::Text& text =
        ui.Label(content, Panel::kTextElement, "", {0.0f, 0.0f}, kPolicyFontSize, pal::kWhite, kTop,
                 {CompliancePanel::kTextWidth, 0.0f}, engine::TextAlign::Left);
    // Keeps the first line at the top edge, where scrolling starts, whatever height the element is
    // given later.
    text.SetVerticalAlignment(engine::TextVerticalAlign::Top);
    text.SetLineSpacing(kPolicyLineSpacing);

    // Added last, when the elements named by the class's constants are already in the tree.
    root.AddComponent<Panel>();
}

void EmailPanel(UiKit& ui, engine::SceneObject& canvas) {
    constexpr const char* kName = "UiCanvas_EmailPanel";
    engine::SceneObject& root = PanelRoot(ui, canvas, kName);
    engine::SceneObject& card =
        Card(ui, root, "联系我们", {900.0f, 880.0f}, UiCanvas_EmailPanel::kCloseButton, "关闭");
    ui.Label(card, "EmailPanelText",
             "如您在游戏中遇到问题，或对隐私政策、用户协议有任何疑问、意见或建议，欢迎通过以下"
             "方式与我们联系，我们会在15个工作日内回复。",
             {0.0f, 90.0f}, 44, pal::kWhite, kCentre, {780.0f, 300.0f}, engine::TextAlign::Left);
    // The text above ends at 90 - 150 = -60 and this line starts at -130 + 40 = -90, which leaves
    // 30 between them.
    ui.Label(card, "EmailPanelAddress", std::string("客服邮箱：") + kContactMail, {0.0f, -130.0f},
             44, pal::kCyan, kCentre, {780.0f, 80.0f});
    root.AddComponent<UiCanvas_EmailPanel>();
}

/// The start screen's settings: the two texts, rating, a word about the game, contact.
void SettingPanel(UiKit& ui, engine::SceneObject& canvas, framework::DialogStack& dialogs) {
    constexpr const char* kName = "UiCanvas_SettingPanel";
    engine::SceneObject& root = PanelRoot(ui, canvas, kName);
    engine::SceneObject& card =
        Card(ui, root, "设置", {900.0f, 1280.0f}, UiCanvas_SettingPanel::kCloseButton, "关闭");
    AddComplianceButton(ui, card, ComplianceButton::PrivacyPolicy,
                        "SettingPanelPrivacyPolicyButton", {0.0f, 340.0f}, kListButton);
    AddComplianceButton(ui, card, ComplianceButton::UserAgreement,
                        "SettingPanelUserAgreementButton", {0.0f, 180.0f}, kListButton);
    AddDialogButton(ui, card, "SettingPanelRateButton", "给个好评", {0.0f, 20.0f}, kListButton,
                    pal::kViolet, dialogs, framework::DialogType::RateGame);
    // BuildDialogs registers the Message type only when it is given a message, so a scene with
    // this panel has to pass one for this button to have a dialog.
    AddDialogButton(ui, card, "SettingPanelAboutButton", "关于游戏", {0.0f, -140.0f}, kListButton,
                    pal::kViolet, dialogs, framework::DialogType::Message);
    // Last in the list: only channels with a contact panel show it.
    AddComplianceButton(ui, card, ComplianceButton::Email, "SettingPanelEmailButton",
                        {0.0f, -300.0f}, kListButton);
    root.AddComponent<UiCanvas_SettingPanel>();
}

}  // namespace

engine::Button& AddComplianceButton(UiKit& ui, engine::SceneObject& parent, ComplianceButton kind,
                                    const std::string& name, Vec2 position, Vec2 size,
                                    Anchor anchor) {
    // Indexed by the enum's value, so the labels must stay in the order of ComplianceButton: Email
    // is 2 and gets the third.
    static constexpr const char* kLabels[] = {"隐私政策", "用户协议", "联系我们", "设置"};
    // A button 130 high gets the large label, one 110 high the small one.
    const int fontSize = size.y >= 120.0f ? 56 : 44;
    engine::Button& button = ui.Button(
        parent, name, kLabels[static_cast<int>(kind)], position, size, pal::kCyan, [] {}, anchor,
        fontSize);
    engine::SceneObject& object = button.Object();
    // The kind picks the behaviour that gives the button its effect. A new kind needs a case here
    // as well as a label above, or its button would do nothing.
    switch (kind) {
        case ComplianceButton::PrivacyPolicy:
            object.AddComponent<PrivacyPolicyButton>();
            break;
        case ComplianceButton::UserAgreement:
            object.AddComponent<UserAgreementButton>();
            break;
        case ComplianceButton::Email:
            object.AddComponent<EmailButton>();
            break;
        case ComplianceButton::Setting:
            object.AddComponent<BtnSetting>();
            break;
    }
    return button;
}

engine::SceneObject& BuildComplianceLayer(engine::World& world, const ComplianceLayer& layer) {
    UiKit ui(world);
    engine::SceneObject& canvas = ui.Canvas("ComplianceCanvas", layer.sortOrder);
    // Later panels lie on top: the settings panel opens the text panels over itself.
    if (layer.startScreen && layer.dialogs) {
        // Both are left out when startScreen is set without a stack, because SettingPanel binds
        // its dialog buttons to one. The contact panel comes second so that it, too, covers the
        // settings panel that opens it.
        SettingPanel(ui, canvas, *layer.dialogs);
        EmailPanel(ui, canvas);
    }
    TextPanel<UiCanvas_PrivacyPolicy>(ui, canvas, "UiCanvas_PrivacyPolicy", "隐私政策");
    TextPanel<UiCanvas_UserAgreement>(ui, canvas, "UiCanvas_UserAgreement", "用户协议");
    return canvas;
}

}  // namespace content
