/*
 * Lays out the statistics screen and hands its changing parts to StatsManager. Two helpers build
 * the repeated pieces: one returns the number's text, the other sets a text and a bar through
 * reference parameters, and the builder stores the results in the fields of `stats`. The texts
 * start as zeros, which stand until StatsManager writes real values, so it must not write through
 * these fields before the screen is built.
 */
#include "content/stats_screen.h"

#include <string>

#include "content/icons.h"
#include "content/ui_kit.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/image.h"
#include "engine/ui/panel_group.h"
#include "game/game_controller.h"
#include "progress/stats_manager.h"

namespace content {

namespace {

using engine::Color;
using engine::SceneObject;
using engine::Vec2;
namespace pal = palette;

constexpr Vec2 kCardSize{460.0f, 200.0f};
constexpr float kBarWidth = 900.0f;
/// Cards nearly opaque, so the bike waiting behind the screen does not show through.
constexpr Color kCardColor = Color::Hex(0x14102A, 0.92f);

/// A number on a card, its caption above it and an accent stripe at the left.
engine::Text& Card(UiKit& ui, SceneObject& parent, const std::string& name,
                   const std::string& caption, Vec2 position, Vec2 size, Color accent) {
    auto& card = ui.Panel(parent, name + "Card", position, size, kCardColor, 32.0f);
    // Offsets are from the card's centre: on a 460-wide card the stripe's centre is at -230 + 14 =
    // -216, leaving 8 units between its left side and the card's edge.
    ui.Panel(card.Object(), name + "Stripe", {-size.x * 0.5f + 14.0f, 0.0f},
             {12.0f, size.y - 50.0f}, accent, 6.0f);
    ui.Label(card.Object(), name + "Caption", caption, {0.0f, 48.0f}, 40, pal::kWhite, kCentre,
             {size.x - 60.0f, 60.0f});
    // The number takes the bare `name`, while the parts around it carry a suffix, so the name
    // leads to the text that changes.
    return ui.Label(card.Object(), name, "0", {0.0f, -30.0f}, 76, accent, kCentre,
                    {size.x - 60.0f, 100.0f});
}

/// A share: its caption and percentage on one line, the bar under them.
void Share(UiKit& ui, SceneObject& parent, const std::string& name, const std::string& caption,
           float y, Color color, engine::Text*& percent, engine::Image*& fill) {
    // `percent` and `fill` are references to the caller's pointers, so assigning them here sets
    // the fields of `stats` directly.
    auto& card = ui.Panel(parent, name + "Card", {0.0f, y}, {960.0f, 200.0f}, kCardColor, 32.0f);
    SceneObject& c = card.Object();
    ui.Label(c, name + "Caption", caption, {-220.0f, 45.0f}, 42, pal::kWhite, kCentre,
             {420.0f, 60.0f}, engine::TextAlign::Left);
    percent = &ui.Label(c, name, "0.0%", {230.0f, 45.0f}, 54, color, kCentre, {400.0f, 70.0f},
                        engine::TextAlign::Right);
    ui.Panel(c, name + "Track", {0.0f, -45.0f}, {kBarWidth, 44.0f}, pal::kWhite.WithAlpha(0.12f),
             22.0f);
    // Same place and size as the track and made after it, so a full share covers the track
    // exactly. It starts at full width; showing the real share is left to the code that holds
    // `fill`.
    fill = &ui.Panel(c, name + "Fill", {0.0f, -45.0f}, {kBarWidth, 44.0f}, color, 22.0f);
}

}  // namespace

engine::PanelGroup& BuildStatsScreen(UiKit& ui, engine::SceneObject& canvas, GameController& gc,
                                     StatsManager& stats) {
    engine::PanelGroup& screen = ui.Screen(canvas, "STATS_CG");
    SceneObject& s = screen.Object();
    ui.Fill(s, "STATS_CGShade", pal::kShade);
    ui.Label(s, "STATS_CGTitle", "统计", {0.0f, -160.0f}, 110, pal::kWhite, kTop,
             {1000.0f, 180.0f});
    auto& gems = ui.Panel(s, "T_Gems_StatsCard", {-40.0f, -40.0f}, {330.0f, 110.0f}, pal::kShade,
                          55.0f, kTopRight);
    ui.Picture(gems.Object(), "T_Gems_StatsIcon", icons::Gem(), {-110.0f, 0.0f}, {80.0f, 80.0f});
    stats.T_Gems_Stats = &ui.Label(gems.Object(), "T_Gems_Stats", "0", {40.0f, 0.0f}, 64,
                                   pal::kGold, kCentre, {220.0f, 100.0f}, engine::TextAlign::Left);

    // Two columns of 460-wide cards at x = -250 and 250 leave a gap of 40 and reach out to -480
    // and 480, in line with the 960-wide cards below. Rows are 230 apart for 200-high cards, a gap
    // of 30; a change to kCardSize means moving these positions too.
    stats.T_racesPlayed =
        &Card(ui, s, "T_racesPlayed", "比赛场数", {-250.0f, 500.0f}, kCardSize, pal::kCyan);
    stats.T_totalFlips =
        &Card(ui, s, "T_totalFlips", "翻转总数", {250.0f, 500.0f}, kCardSize, pal::kPink);
    stats.T_totalScore =
        &Card(ui, s, "T_totalScore", "总得分", {-250.0f, 270.0f}, kCardSize, pal::kLime);
    stats.T_averageScore =
        &Card(ui, s, "T_averageScore", "平均得分", {250.0f, 270.0f}, kCardSize, pal::kViolet);
    stats.T_totalGems =
        &Card(ui, s, "T_totalGems", "宝石", {0.0f, 40.0f}, {960.0f, 200.0f}, pal::kGold);

    // The shares sit 240 apart, so the 200-high cards keep 40 units between them.
    Share(ui, s, "T_unlockedBikes", "已解锁车辆", -220.0f, pal::kCyan, stats.T_unlockedBikes,
          stats.BikeFill);
    Share(ui, s, "T_unlockedThemes", "已解锁主题", -460.0f, pal::kPink, stats.T_unlockedThemes,
          stats.ThemeFill);

    // The handler keeps a reference to `gc`, so the controller must live as long as this button
    // can be pressed.
    ui.Button(
        s, "STATS_CGBack", "返回", {0.0f, 130.0f}, {620.0f, 150.0f}, pal::kCyan,
        [&gc] { gc.BackToMenu(); }, kBottom);
    return screen;
}

}  // namespace content
