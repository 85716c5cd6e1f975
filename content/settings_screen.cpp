/*
 * Draws the switch icons and badges as vector sprites, then lays out the screen and wires it to
 * one SettingsController that lives on the screen's object. Both states of each icon are built up
 * front and given to the controller together with the switch images, so a change can be shown by
 * swapping sprites. Presses go the other way: the switches and social buttons call methods of the
 * controller, and the back button calls the GameController.
 */
#include "content/settings_screen.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "audio/setting.h"
#include "audio/settings_controller.h"
#include "content/icons.h"
#include "content/ui_kit.h"
#include "engine/render/sprite_canvas.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/panel_group.h"
#include "game/game_controller.h"

namespace content {

namespace {

using engine::Color;
using engine::Paint;
using engine::Vec2;
namespace pal = palette;

using SpritePtr = std::shared_ptr<const engine::Sprite>;

// Body colour of the switched-off icons, whose bodies get no glow, so that only the pink slash
// stands out.
const Color kMuted = Color::Hex(0x8A86A8);

// The glow takes the shape's own colour at 60 % opacity, so a caller picks one colour and gets a
// matching halo.
Paint Lit(Color color) {
    return Paint(color).WithGlow(0.1f, color.WithAlpha(0.6f));
}

/// The slash across an icon that is switched off.
void Strike(engine::SpriteCanvas& c) {
    // Callers draw this last, so that it lies over the icon.
    c.StrokePolyline({{-0.42f, -0.42f}, {0.42f, 0.42f}}, 0.1f, Lit(pal::kPink));
}

/// A loudspeaker, with sound waves when on.
SpritePtr Speaker(bool on) {
    engine::SpriteCanvas c;
    const Color body = on ? pal::kCyan : kMuted;
    c.FillPolygon({{-0.45f, -0.14f},
                   {-0.24f, -0.14f},
                   {0.02f, -0.4f},
                   {0.02f, 0.4f},
                   {-0.24f, 0.14f},
                   {-0.45f, 0.14f}},
                  on ? Lit(body) : Paint(body));
    if (on) {
        // Both waves are centred on the middle of the cone's mouth and open 50 degrees to either
        // side. The outer one reaches x = 0.02 + 0.36 + half of 0.07 = 0.415, within the half unit
        // around the origin that the icon uses.
        c.StrokeArc({0.02f, 0.0f}, 0.2f, -50.0f, 50.0f, 0.07f, Lit(body));
        c.StrokeArc({0.02f, 0.0f}, 0.36f, -50.0f, 50.0f, 0.07f, Lit(body));
    } else {
        Strike(c);
    }
    return c.Build();
}

/// Two beamed notes.
SpritePtr Notes(bool on) {
    engine::SpriteCanvas c;
    const Color ink = on ? pal::kGold : kMuted;
    const Paint paint = on ? Lit(ink) : Paint(ink);
    c.FillCircle({-0.24f, -0.3f}, 0.14f, paint);
    c.FillCircle({0.26f, -0.2f}, 0.14f, paint);
    // Each stem overlaps the right edge of its head: the left head ends at x = -0.24 + 0.14 =
    // -0.10, inside the stem from -0.14 to -0.07. The beam then covers the tops of both stems.
    c.FillRect({-0.14f, -0.3f}, {-0.07f, 0.34f}, paint);
    c.FillRect({0.36f, -0.2f}, {0.43f, 0.44f}, paint);
    c.FillPolygon({{-0.14f, 0.24f}, {0.43f, 0.34f}, {0.43f, 0.46f}, {-0.14f, 0.36f}}, paint);
    if (!on) {
        Strike(c);
    }
    return c.Build();
}

/// A little ghost, bright and looking ahead when on.
SpritePtr Ghost(bool on) {
    engine::SpriteCanvas c;
    const Color body = on ? pal::kWhite : kMuted;
    const Paint paint = on ? Paint(body).WithGlow(0.1f, pal::kCyan.WithAlpha(0.7f)) : Paint(body);
    c.FillCircle({0.0f, 0.08f}, 0.34f, paint);
    // The body starts at the height of the head's centre and is as wide as its diameter, so the
    // sides continue the circle without a step.
    c.FillPolygon({{-0.34f, 0.08f},
                   {0.34f, 0.08f},
                   {0.34f, -0.44f},
                   {0.17f, -0.3f},
                   {0.0f, -0.44f},
                   {-0.17f, -0.3f},
                   {-0.34f, -0.44f}},
                  paint);
    const Color eyes = on ? pal::kInk : Color::Hex(0x4A4668);
    // When on, both eyes move 0.06 to the right, from -0.12 and 0.12 to -0.06 and 0.18.
    c.FillCircle({on ? -0.06f : -0.12f, 0.1f}, 0.07f, eyes);
    c.FillCircle({on ? 0.18f : 0.12f, 0.1f}, 0.07f, eyes);
    if (!on) {
        Strike(c);
    }
    return c.Build();
}

/// A lower-case f on a round badge.
SpritePtr FacebookBadge() {
    engine::SpriteCanvas c;
    c.FillCircle({0.0f, 0.0f}, 0.48f, Color::Hex(0x1877F2));
    c.StrokePolyline({{0.04f, -0.46f}, {0.04f, 0.18f}, {0.1f, 0.29f}, {0.24f, 0.31f}}, 0.13f,
                     pal::kWhite);
    c.StrokePolyline({{-0.12f, 0.02f}, {0.22f, 0.02f}}, 0.11f, pal::kWhite);
    return c.Build();
}

/// A small bird on a round badge.
SpritePtr TwitterBadge() {
    engine::SpriteCanvas c;
    c.FillCircle({0.0f, 0.0f}, 0.48f, Color::Hex(0x1DA1F2));
    c.FillPolygon({{-0.02f, 0.04f}, {-0.34f, 0.26f}, {-0.22f, -0.04f}}, pal::kWhite);
    c.FillPolygon({{-0.12f, -0.1f}, {-0.38f, -0.06f}, {-0.24f, -0.22f}}, pal::kWhite);
    c.FillCircle({0.0f, -0.05f}, 0.18f, pal::kWhite);
    c.FillCircle({0.15f, 0.1f}, 0.11f, pal::kWhite);
    c.FillPolygon({{0.22f, 0.16f}, {0.36f, 0.15f}, {0.24f, 0.07f}}, pal::kWhite);
    return c.Build();
}

/// A card with a caption on the left and a round switch on the right that shows `icon`.
engine::Image& SwitchRow(UiKit& ui, engine::SceneObject& parent, const std::string& name,
                         const std::string& caption, Vec2 position, SpritePtr icon,
                         std::function<void()> onClick) {
    auto& card = ui.Panel(parent, name + "Row", position, {900.0f, 200.0f}, pal::kInk, 48.0f);
    ui.Label(card.Object(), name + "Caption", caption, {-180.0f, 0.0f}, 72, pal::kWhite, kCentre,
             {480.0f, 120.0f}, engine::TextAlign::Left);
    auto& button = ui.Button(card.Object(), "Button" + name, "", {300.0f, 0.0f}, {220.0f, 150.0f},
                             pal::kShade, std::move(onClick));
    // The button has no text because this picture is its face. The image is returned so that the
    // controller can exchange the icon later.
    return ui.Picture(button.Object(), name + "Image", std::move(icon), {0.0f, 0.0f},
                      {110.0f, 110.0f});
}

// Returns the button's object, since the controller keeps the social elements as scene objects.
// Badge and label share the 420 units without overlapping: the badge spans -178 to -82 and the
// label -75 to 175.
engine::SceneObject& SocialButton(UiKit& ui, engine::SceneObject& parent, const std::string& name,
                                  const std::string& label, Vec2 position, SpritePtr badge,
                                  Color face, std::function<void()> onClick) {
    auto& button = ui.Button(parent, "Button" + name, "", position, {420.0f, 140.0f}, face,
                             std::move(onClick));
    ui.Picture(button.Object(), name + "Badge", std::move(badge), {-130.0f, 0.0f}, {96.0f, 96.0f});
    ui.Label(button.Object(), name + "Label", label, {50.0f, 0.0f}, 58, pal::kInk, kCentre,
             {250.0f, 120.0f});
    return button.Object();
}

}  // namespace

// The callbacks hold references to `gc` and the controller, so both must live as long as the
// buttons. The controller does, as a component of the screen's object; for `gc` the caller has to
// see to it.
SettingsScreen BuildSettingsScreen(UiKit& ui, engine::SceneObject& canvas, GameController& gc) {
    SettingsScreen out;
    engine::PanelGroup& screen = ui.Screen(canvas, "SETTINGS_CG");
    out.screen = &screen;
    engine::SceneObject& s = screen.Object();
    auto& controller = s.AddComponent<SettingsController>();
    s.AddComponent<Setting>();
    out.controller = &controller;
    controller.Screen = &screen;
    // The sprites must be set before the rows are built, since each row takes its first icon from
    // these fields.
    controller.SoundOn = Speaker(true);
    controller.SoundOff = Speaker(false);
    controller.MusicOn = Notes(true);
    controller.MusicOff = Notes(false);
    controller.GhostOn = Ghost(true);
    controller.GhostOff = Ghost(false);

    ui.Fill(s, "SETTINGS_CGShade", pal::kShade);
    ui.Label(s, "SETTINGS_CGTitle", "设置", {0.0f, -160.0f}, 110, pal::kWhite, kTop,
             {1000.0f, 180.0f});

    auto& gems = ui.Panel(s, "GemsCard", {0.0f, 530.0f}, {560.0f, 170.0f}, pal::kInk, 85.0f);
    ui.Picture(gems.Object(), "GemsIcon", icons::Gem(), {-170.0f, 0.0f}, {110.0f, 110.0f});
    controller.CoinText = &ui.Label(gems.Object(), "T_Gems_Settings", "0", {60.0f, 0.0f}, 84,
                                    pal::kGold, kCentre, {320.0f, 140.0f}, engine::TextAlign::Left);

    // Each row starts with its "on" icon; no stored setting is read here. Rows are 200 high and
    // 210 apart, which leaves a gap of 10.
    controller.SoundImage = &SwitchRow(ui, s, "Sound", "音效", {0.0f, 340.0f}, controller.SoundOn,
                                       [&controller] { controller.ChangeSoundState(); });
    controller.MusicImage = &SwitchRow(ui, s, "Music", "音乐", {0.0f, 130.0f}, controller.MusicOn,
                                       [&controller] { controller.ChangeMusicState(); });
    controller.GhostImage = &SwitchRow(ui, s, "Ghost", "幽灵车", {0.0f, -80.0f}, controller.GhostOn,
                                       [&controller] { controller.ChangeGhostState(); });

    controller.SocialCaption =
        &ui.Label(s, "SocialCaption", "关注我们", {0.0f, -240.0f}, 56, pal::kWhite).Object();
    controller.FacebookButton =
        &SocialButton(ui, s, "Facebook", "脸书", {-235.0f, -360.0f}, FacebookBadge(), pal::kCyan,
                      [&controller] { controller.OpenFacebookURL(); });
    controller.TwitterButton =
        &SocialButton(ui, s, "Twitter", "推特", {235.0f, -360.0f}, TwitterBadge(), pal::kCyan,
                      [&controller] { controller.OpenTwitterURL(); });

    // Only the space is reserved here: 150 high around y = -525, it spans -600 to -450, just below
    // the social buttons, which end at -360 - 70 = -430.
    out.complianceButtons = &ui.Box(s, "ComplianceButtons", {0.0f, -525.0f}, {960.0f, 150.0f});

    ui.Button(
        s, "SETTINGS_CGBack", "返回", {0.0f, 130.0f}, {620.0f, 150.0f}, pal::kCyan,
        [&gc] { gc.BackToMenu(); }, kBottom);
    return out;
}

}  // namespace content
