// Every overlay is a small tree built in code: a root stretched or pinned in its layer of the
// overlay canvas (one empty, stretched element per kind, made with the canvas in stacking
// order), a backdrop, a card and labelled buttons. Full-screen roots carry a button without
// listeners: a button takes the press (and hides it from the game), where a bare image would only
// stop it from reaching the UI beneath.

#include "bridge/desktop_overlays.h"

#include <string>
#include <utility>

#include "engine/app/engine.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"

namespace bridge {

namespace {

using engine::Color;
using engine::Vec2;

constexpr Color kBackdrop = Color::Hex(0x000000, 0.82f);
constexpr Color kCard = Color::Hex(0x23263a);
constexpr Color kAccent = Color::Hex(0xff9f1c);
constexpr Color kQuiet = Color::Hex(0x5c6178);
constexpr Color kLight = Color::Hex(0xffffff);
constexpr Color kDark = Color::Hex(0x1b1b1b);

// Every overlay node is made through here as a child of its parent, so destroying an overlay's
// root takes its whole tree along.
engine::RectNode& Element(engine::World& world, const std::string& name, engine::RectNode& parent) {
    engine::SceneObject& object = world.CreateObject(name, &parent.GetTransform());
    return object.AddComponent<engine::RectNode>();
}

// With the anchors on the parent's corners and no size of its own, the rect follows the parent's
// size.
void Stretch(engine::RectNode& rect) {
    rect.SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    rect.SetSizeDelta({});
    rect.SetAnchoredPosition({});
}

/// Pinned to the parent's centre, `offset` away from it.
void Pin(engine::RectNode& rect, Vec2 offset, Vec2 size) {
    // The anchors are left as a new RectNode has them, so use this only on a rect whose anchors
    // have not been moved.
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(offset);
}

engine::Image& Fill(engine::RectNode& rect, Color color, float cornerRadius = 0.0f) {
    auto& image = rect.Object().AddComponent<engine::Image>();
    image.SetColor(color);
    image.SetCornerRadius(cornerRadius);
    return image;
}

engine::Text& Label(engine::World& world, engine::RectNode& parent, const std::string& text,
                    int fontSize, Color color, Vec2 offset = {}, Vec2 size = {0.0f, 0.0f}) {
    engine::RectNode& rect = Element(world, "Label", parent);
    // A zero size, the default, means filling the parent, and the offset is then ignored. Button
    // captions rely on this to centre themselves on the button.
    if (size == Vec2{}) {
        Stretch(rect);
    } else {
        Pin(rect, offset, size);
    }
    auto& label = rect.Object().AddComponent<engine::Text>();
    label.SetText(text);
    label.SetFontSize(fontSize);
    label.SetColor(color);
    label.SetAlignment(engine::TextAlign::Center);
    label.SetVerticalAlignment(engine::TextVerticalAlign::Middle);
    return label;
}

engine::Button& LabelledButton(engine::World& world, engine::RectNode& parent, const char* name,
                               const std::string& text, Vec2 offset, Vec2 size, Color color,
                               std::function<void()> onClick) {
    engine::RectNode& rect = Element(world, name, parent);
    Pin(rect, offset, size);
    Fill(rect, color, 24.0f);
    auto& button = rect.Object().AddComponent<engine::Button>();
    button.AddClickListener(std::move(onClick));
    Label(world, rect, text, 48, kLight);
    return button;
}

/// Covers the whole canvas and takes every press (and never the focus of keys and pads).
void Backdrop(engine::RectNode& root, Color color) {
    Fill(root, color);
    engine::Button& sink = root.Object().AddComponent<engine::Button>();
    // Three equal tints keep the backdrop from changing its look when it is pressed.
    sink.SetTints({kLight, kLight, kLight});
    sink.SetFocusable(false);
}

engine::RectNode& Card(engine::World& world, engine::RectNode& root, Vec2 size) {
    engine::RectNode& card = Element(world, "Card", root);
    Pin(card, {}, size);
    Fill(card, kCard, 32.0f);
    return card;
}

}  // namespace

DesktopOverlays::DesktopOverlays(engine::World& world) : world_(world) {}

// Returns the layer of one kind, building the canvas with all layers on first use, and again
// should the layer no longer exist. The canvas is kept across scenes, so an overlay survives a
// scene change.
engine::RectNode& DesktopOverlays::Layer(Kind kind) {
    if (engine::RectNode* layer = layers_[Index(kind)].Get()) {
        return *layer;
    }
    engine::SceneObject& object = world_.CreateObject(kCanvasName);
    auto& canvas = object.AddComponent<engine::Canvas>();
    canvas.SetSortOrder(kSortOrder);
    // The banner shrinks the safe area by its own height; without the exemption this canvas would
    // give way too and the banner would be moved out of its strip.
    canvas.SetSafeAreaExempt(true);
    world_.KeepAcrossScenes(object);
    // All layers are made together, in the order of Kind. Making each when first needed would
    // stack the overlays by order of use instead.
    for (std::size_t i = 0; i < kKinds; ++i) {
        engine::RectNode& layer = Element(world_, "SdkLayer" + std::to_string(i), canvas.GetRect());
        Stretch(layer);
        layers_[i] = &layer;
    }
    return *layers_[Index(kind)].Get();
}

// Starts an overlay with an empty root in its layer. Any earlier one of the same kind is closed
// first, so a kind has at most one root.
engine::RectNode& DesktopOverlays::Begin(Kind kind, const char* name) {
    Close(kind);
    engine::RectNode& root = Element(world_, name, Layer(kind));
    roots_[Index(kind)] = &root;
    return root;
}

void DesktopOverlays::Close(Kind kind) {
    if (engine::RectNode* root = roots_[Index(kind)].Get()) {
        world_.Destroy(root->Object());
    }
    // Cleared here so that roots_ stops naming the old root as soon as Close returns.
    roots_[Index(kind)] = nullptr;
    // Gives the strip back to the game's canvases. This also runs when no banner was up, which is
    // harmless as the value is then already 0.
    if (kind == Kind::Banner) {
        SetSafeAreaBottom(0.0f);
    }
}

void DesktopOverlays::SetSafeAreaBottom(float bottom) {
    // An engine without an EventSystem has no safe area to set, and the call does nothing.
    if (auto* events = world_.GetEngine().GetSystem<engine::EventSystem>()) {
        events->SetSafeAreaBottom(bottom);
    }
}

void DesktopOverlays::ShowBanner() {
    if (Shown(Kind::Banner)) {
        return;
    }
    engine::RectNode& root = Begin(Kind::Banner, "SdkBanner");
    // Anchored along the parent's bottom edge: a width delta of 0 means the full width, and the
    // pivot at the bottom makes the strip grow upwards by kBannerHeight.
    root.SetAnchors({0.0f, 0.0f}, {1.0f, 0.0f});
    root.SetPivot({0.5f, 0.0f});
    root.SetSizeDelta({0.0f, kBannerHeight});
    root.SetAnchoredPosition({});
    Fill(root, kAccent);
    Label(world_, root, "横幅广告  ·  桌面渠道", 44, kDark);
    // Must follow Begin, whose Close sets the safe area back to 0.
    SetSafeAreaBottom(kBannerHeight);
}

void DesktopOverlays::ShowInterstitial(std::function<void()> onClose) {
    engine::RectNode& root = Begin(Kind::Interstitial, "SdkInterstitial");
    Stretch(root);
    Backdrop(root, kBackdrop);
    engine::RectNode& card = Card(world_, root, {880.0f, 1280.0f});
    Label(world_, card, "插屏广告", 96, kAccent, {0.0f, 320.0f}, {800.0f, 160.0f});
    Label(world_, card, "这里是渠道的插屏广告位", 44, kLight, {0.0f, 80.0f}, {800.0f, 120.0f});
    // Offsets run from the card's centre with y upwards. The card reaches down to -640 and this
    // button spans -525 to -395, which leaves 115 beneath it.
    LabelledButton(world_, card, kCloseInterstitial, "关闭", {0.0f, -460.0f}, {360.0f, 130.0f},
                   kQuiet, std::move(onClose));
}

void DesktopOverlays::ShowRewardedVideo(int secondsLeft, std::function<void()> onClose) {
    engine::RectNode& root = Begin(Kind::RewardedVideo, "SdkRewardedVideo");
    Stretch(root);
    Backdrop(root, Color::Hex(0x000000, 0.94f));
    engine::RectNode& card = Card(world_, root, {960.0f, 1100.0f});
    Label(world_, card, "激励视频", 96, kAccent, {0.0f, 330.0f}, {880.0f, 160.0f});
    // Created empty and kept, so that SetVideoSecondsLeft writes both the first text and each
    // later one in the same wording.
    videoCountdown_ = &Label(world_, card, "", 64, kLight, {0.0f, 80.0f}, {880.0f, 120.0f});
    Label(world_, card, "看完视频即可获得奖励，中途关闭没有奖励", 38, kLight, {0.0f, -60.0f},
          {880.0f, 100.0f});
    LabelledButton(world_, card, kCloseVideo, "关闭", {0.0f, -400.0f}, {360.0f, 130.0f}, kQuiet,
                   std::move(onClose));
    SetVideoSecondsLeft(secondsLeft);
}

void DesktopOverlays::SetVideoSecondsLeft(int seconds) {
    // Does nothing when there is no countdown label to write to.
    if (engine::Text* countdown = videoCountdown_.Get()) {
        countdown->SetText("剩余 " + std::to_string(seconds) + " 秒");
    }
}

void DesktopOverlays::ShowSplash(std::function<void()> onSkip) {
    engine::RectNode& root = Begin(Kind::Splash, "SdkSplash");
    Stretch(root);
    Backdrop(root, Color::Hex(0x3a86ff));
    Label(world_, root, "开屏广告", 120, kLight, {0.0f, 120.0f}, {1000.0f, 200.0f});
    Label(world_, root, "桌面渠道", 48, kLight, {0.0f, -40.0f}, {1000.0f, 100.0f});
    // The splash has no card, so this offset is measured from the centre of the canvas and puts
    // the button towards the upper right.
    LabelledButton(world_, root, kSkipSplash, "跳过", {380.0f, 840.0f}, {220.0f, 110.0f},
                   Color::Hex(0x000000, 0.45f), std::move(onSkip));
}

void DesktopOverlays::ShowExitConfirmation(std::function<void()> onConfirm,
                                           std::function<void()> onCancel) {
    engine::RectNode& root = Begin(Kind::ExitConfirmation, "SdkExitConfirmation");
    Stretch(root);
    Backdrop(root, Color::Hex(0x000000, 0.6f));
    engine::RectNode& card = Card(world_, root, {840.0f, 520.0f});
    Label(world_, card, "确定退出游戏吗？", 56, kLight, {0.0f, 100.0f}, {780.0f, 140.0f});
    // At 190 either side of the centre and 320 wide, the buttons leave a gap of 60 between them
    // and 70 to each edge of the 840 wide card.
    LabelledButton(world_, card, kConfirmExit, "确定", {-190.0f, -130.0f}, {320.0f, 130.0f},
                   kAccent, std::move(onConfirm));
    // A key or pad press that lands here by chance keeps the game.
    LabelledButton(world_, card, kCancelExit, "取消", {190.0f, -130.0f}, {320.0f, 130.0f}, kQuiet,
                   std::move(onCancel))
        .SetFocusFirst(true);
}

void DesktopOverlays::ShowNotice(const std::string& text) {
    // An open notice only changes its text, as when a login's waiting message becomes its outcome.
    // Shown is asked as well because Close does not clear notice_.
    if (engine::Text* notice = notice_.Get(); notice && Shown(Kind::Notice)) {
        notice->SetText(text);
        return;
    }
    engine::RectNode& root = Begin(Kind::Notice, "SdkNotice");
    // Hangs from the middle of the top edge: with the pivot at its top, the notice covers 60 to
    // 170 below that edge.
    root.SetAnchors({0.5f, 1.0f}, {0.5f, 1.0f});
    root.SetPivot({0.5f, 1.0f});
    root.SetSizeDelta({560.0f, 110.0f});  // clear of the corner buttons of a game screen
    root.SetAnchoredPosition({0.0f, -60.0f});
    // A radius of 55 is half the height and rounds the ends fully. The image ignores raycasts and
    // there is no backdrop, so the game stays playable under the notice.
    Fill(root, Color::Hex(0x000000, 0.7f), 55.0f).SetRaycastTarget(false);
    notice_ = &Label(world_, root, text, 44, kLight);
}

}  // namespace bridge
