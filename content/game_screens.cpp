/*
 * Builds the canvas and its screens, and hands out the pointers through which the rest of the
 * scene works them. BuildGameScreens stores a panel group for each screen in the canvas manager;
 * the builders add labels, buttons and pictures to it. They put the addresses of labels into the
 * text manager, the game-over and the facts objects, and gather what other parts need in
 * GameScreens. Buttons capture the controllers by reference, so the controllers must live as long
 * as a button can be pressed. The ghost's lead label and the record badge are left as factories,
 * to be built on demand.
 */
#include "content/game_screens.h"

#include <string>

#include "content/icons.h"
#include "content/settings_screen.h"
#include "content/shop_screen.h"
#include "content/stats_screen.h"
#include "content/tutorial_screen.h"
#include "content/ui_kit.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/panel_group.h"
#include "engine/ui/rect_node.h"
#include "game/canvas_manager.h"
#include "game/funny_facts_controller.h"
#include "game/game_controller.h"
#include "game/game_over.h"
#include "game/spark_burst.h"
#include "game/text_manager.h"
#include "riding/player_controller.h"

namespace content {

namespace {

using engine::Vec2;
namespace pal = palette;

constexpr Vec2 kWideButton{620.0f, 150.0f};
constexpr Vec2 kSmallButton{300.0f, 130.0f};

/// A number with a caption above it, on a dark card.
engine::Text& Stat(UiKit& ui, engine::SceneObject& parent, const std::string& name,
                   const std::string& caption, Vec2 position, engine::Color color) {
    // The labels are children of the card and their positions count from its middle, so moving the
    // card moves both. Only the number label carries the plain name; card and caption get
    // suffixes, which keeps the names apart.
    auto& card = ui.Panel(parent, name + "Card", position, {440.0f, 210.0f}, pal::kShade);
    ui.Label(card.Object(), name + "Caption", caption, {0.0f, 50.0f}, 44, pal::kWhite, kCentre,
             {420.0f, 70.0f});
    return ui.Label(card.Object(), name, "0", {0.0f, -35.0f}, 84, color, kCentre, {420.0f, 110.0f});
}

// A gem picture with a number beside it. The icon covers x from -150 to -70 in the card and the
// label's box starts at -70, so the left-aligned number begins at the icon's edge and grows to the
// right, away from it.
engine::Text& GemCounter(UiKit& ui, engine::SceneObject& parent, const std::string& name,
                         Vec2 position, Anchor anchor) {
    auto& card =
        ui.Panel(parent, name + "Card", position, {330.0f, 110.0f}, pal::kShade, 55.0f, anchor);
    ui.Picture(card.Object(), name + "Icon", icons::Gem(), {-110.0f, 0.0f}, {80.0f, 80.0f});
    return ui.Label(card.Object(), name, "0", {40.0f, 0.0f}, 64, pal::kGold, kCentre,
                    {220.0f, 100.0f}, engine::TextAlign::Left);
}

// Fills the menu and leaves its pointers in three places: the number labels in `tm`, the fact
// label in `facts`, and the shop button with its highlights in `out`.
void BuildMenu(UiKit& ui, engine::PanelGroup& screen, GameController& gc, TextManager& tm,
               FunnyFactsController& facts, GameScreens& out) {
    engine::SceneObject& s = screen.Object();
    ui.Label(s, "Title", "摩托翻转", {0.0f, -170.0f}, 150, pal::kWhite, kTop, {1000.0f, 220.0f});
    ui.Label(s, "Subtitle", "按住屏幕加速 · 空中按住翻转", {0.0f, -380.0f}, 44, pal::kWhite, kTop);
    tm.T_Best_Menu = &Stat(ui, s, "T_Best_Menu", "最高分", {-240.0f, 330.0f}, pal::kGold);
    tm.T_Score_Menu = &Stat(ui, s, "T_Score_Menu", "本局得分", {240.0f, 330.0f}, pal::kCyan);
    tm.T_Gems_Menu = &GemCounter(ui, s, "T_Gems_Menu", {-40.0f, -40.0f}, kTopRight);

    // Above the bike, which waits on the road below the middle of the screen. Keys and pads
    // find it first.
    ui.Button(
          s, "ButtonRide", "开始游戏", {0.0f, 110.0f}, {700.0f, 190.0f}, pal::kLime,
          [&gc] { gc.SetGame(); }, kCentre, 80)
        .SetFocusFirst(true);
    // The three small buttons stand 340 apart and are 300 wide, which leaves gaps of 40. A wider
    // kSmallButton needs new positions here.
    auto& shop = ui.Button(s, "ButtonShop", "商店", {-340.0f, -380.0f}, kSmallButton, pal::kGold,
                           [&gc] { gc.SetShop(); });
    out.shopButton = &shop.Object();
    // The highlight shown while the player can afford something: a glow and a dot.
    out.shopLight = &ui.Panel(shop.Object(), "Light", {0.0f, 0.0f}, {330.0f, 160.0f},
                              pal::kGold.WithAlpha(0.35f), 80.0f)
                         .Object();
    // Glow and dot are children of the shop button, so they move with it and are hidden when it
    // is. They are handed out separately so that they can be switched without touching the button.
    out.shopPoint = &ui.Panel(shop.Object(), "point", {-18.0f, -18.0f}, {44.0f, 44.0f}, pal::kPink,
                              22.0f, kTopRight)
                         .Object();
    ui.Button(s, "ButtonSettings", "设置", {0.0f, -380.0f}, kSmallButton, pal::kCyan,
              [&gc] { gc.SetSettings(); });
    ui.Button(s, "ButtonStats", "统计", {340.0f, -380.0f}, kSmallButton, pal::kViolet,
              [&gc] { gc.SetStats(); });
    auto& factCard =
        ui.Panel(s, "FactCard", {0.0f, 140.0f}, {960.0f, 220.0f}, pal::kShade, 36.0f, kBottom);
    ui.Label(factCard.Object(), "FactCaption", "你知道吗？", {0.0f, 60.0f}, 40, pal::kGold);
    // Starts empty: the text comes later, through the pointer that `facts` gets here.
    facts.T_Funny_Fact = &ui.Label(factCard.Object(), "T_Funny_Fact", "", {0.0f, -25.0f}, 40,
                                   pal::kWhite, kCentre, {900.0f, 130.0f});
}

// Fills the panel seen during a run. Score, gems and flip text are built at once; the ghost's lead
// label is left to a factory.
void BuildRun(UiKit& ui, engine::PanelGroup& screen, GameController& gc, TextManager& tm,
              GameScreens& out) {
    engine::SceneObject& s = screen.Object();
    auto& pause = ui.Button(
        s, "ButtonPause", "", {40.0f, -40.0f}, {130.0f, 130.0f}, pal::kShade,
        [&gc] {
            // Pausing a dead rider would land the death's game-over call
            // in the next run.
            if (!PlayerController::isDead) {
                gc.SetPause();
            }
        },
        kTopLeft);
    // In a race A and Up drive, so the pause button takes no focus: Start and P press it.
    pause.SetFocusable(false);
    // BuildPause gives the same two shortcuts to its resume button, so one key both pauses and
    // resumes. Change them in both places.
    pause.AddShortcut(engine::PadButton::Start);
    pause.AddShortcut(engine::Key::P);
    ui.Picture(pause.Object(), "PauseIcon", icons::Pause(), {0.0f, 0.0f}, {70.0f, 70.0f});
    auto& scoreCard =
        ui.Panel(s, "ScoreCard", {0.0f, -40.0f}, {300.0f, 130.0f}, pal::kShade, 65.0f, kTop);
    tm.T_Score_Game = &ui.Label(scoreCard.Object(), "T_Score_Game", "0", {0.0f, 0.0f}, 84,
                                pal::kWhite, kCentre, {280.0f, 120.0f});
    tm.T_Gems_Game = &GemCounter(ui, s, "T_Gems_Game", {-40.0f, -40.0f}, kTopRight);
    out.flipText =
        &ui.Label(s, "T_FlipText", "0", {0.0f, -260.0f}, 90, pal::kGold, kTop, {600.0f, 260.0f});
    // The factory runs after this function has returned, so it makes its own UiKit instead of
    // capturing `ui`. `s` refers to the panel's object, not to a local, and that object must still
    // exist at the call. Each call adds another label, so the caller should keep the first one.
    out.makeGhostLeadLabel = [&s]() -> engine::Text& {
        UiKit kit(s.GetWorld());
        return kit.Label(s, "T_GhostLead", "", {0.0f, -185.0f}, 48, pal::kCyan, kTop,
                         {700.0f, 70.0f});
    };
}

// The buttons sit 210 apart and are 150 high, which leaves 60 between them.
void BuildPause(UiKit& ui, engine::PanelGroup& screen, GameController& gc) {
    engine::SceneObject& s = screen.Object();
    // Added first, so that the title and buttons lie over the shade.
    ui.Fill(s, "PauseShade", pal::kShade);
    ui.Label(s, "PauseTitle", "暂停", {0.0f, 450.0f}, 130);
    auto& resume = ui.Button(s, "ButtonResume", "继续", {0.0f, 170.0f}, kWideButton, pal::kGold,
                             [&gc] { gc.Resume(); });
    resume.AddShortcut(engine::PadButton::Start);
    resume.AddShortcut(engine::Key::P);
    ui.Button(s, "ButtonPauseReplay", "重新开始", {0.0f, -40.0f}, kWideButton, pal::kLime,
              [&gc] { gc.Replay(); });
    ui.Button(s, "ButtonPauseMenu", "返回菜单", {0.0f, -250.0f}, kWideButton, pal::kCyan,
              [&gc] { gc.SetMenuFromPause(); });
}

/// The record badge over the best-score card: "新纪录！" on a pink ribbon, and sparks that burst
/// from it in gold, pink and cyan.
engine::SceneObject& BuildRecordBadge(UiKit& ui, engine::SceneObject& panel) {
    constexpr int kSparks = 28;
    constexpr float kGoldenAngle = 137.50777f;
    const engine::Color colours[] = {pal::kGold, pal::kPink, pal::kCyan, pal::kWhite};
    // Placed to match the RecordText card of BuildGameOver: the same x, and a lower edge at 528 -
    // 44 = 484, just where the card ends at 380 + 105 = 485. Move the two together. The panel
    // passed in must be the one that holds the card.
    auto& ribbon =
        ui.Panel(panel, "NewRecordBadge", {240.0f, 528.0f}, {420.0f, 88.0f}, pal::kPink, 44.0f);
    ui.Label(ribbon.Object(), "T_NewRecord", GameOver::kNewRecord, {0.0f, 0.0f}, 60, pal::kWhite,
             kCentre, {400.0f, 84.0f});
    // The component sits on the ribbon and the sparks are the ribbon's children, so badge and
    // burst are shown, hidden and removed as one.
    auto& sparks = ribbon.Object().AddComponent<SparkBurst>();
    const auto picture = icons::Spark();
    for (int i = 0; i < kSparks; ++i) {
        // Evenly round the badge without a pattern: each one a golden angle on from the last,
        // fast and slow ones taking turns.
        const float degrees = kGoldenAngle * static_cast<float>(i);
        // (i * 7) % 5 runs 0, 2, 4, 1, 3 and repeats, giving speeds of 700, 950, 1200, 825 and
        // 1075.
        const float speed = 700.0f + 500.0f * static_cast<float>((i * 7) % 5) / 4.0f;
        // Size and colour both follow i % 4, so each colour has one size: gold 40, pink 48, cyan
        // 56, white 64.
        const float size = 40.0f + 8.0f * static_cast<float>(i % 4);
        auto& image = ui.Picture(ribbon.Object(), "NewRecordSpark" + std::to_string(i), picture,
                                 {0.0f, 0.0f}, {size, size});
        image.SetColor(colours[i % 4]);
        // Each entry points at the spark's own rect and image, so those objects must last as long
        // as the component uses them. All start at the ribbon's middle; the last value is the
        // speed turned to the spark's direction. Spark 1 gets 950 at about 137.5 degrees, roughly
        // (-700, 642).
        sparks.sparks.push_back({&image.Object().Get<engine::RectNode>(),
                                 &image,
                                 {0.0f, 0.0f},
                                 engine::Rotate({speed, 0.0f}, degrees)});
    }
    return ribbon.Object();
}

// Fills the game-over screen and gives `go` its four number labels, the video panel and the badge
// factory.
void BuildGameOver(UiKit& ui, engine::PanelGroup& screen, GameController& gc, GameOver& go,
                   GameScreens& out) {
    engine::SceneObject& s = screen.Object();
    ui.Fill(s, "GameOverShade", pal::kShade);
    ui.Label(s, "GameOverTitle", "游戏结束", {0.0f, -200.0f}, 130, pal::kPink, kTop,
             {1000.0f, 200.0f});
    go.ScoreText = &Stat(ui, s, "ScoreText", "得分", {-240.0f, 380.0f}, pal::kCyan);
    go.RecordText = &Stat(ui, s, "RecordText", "最高分", {240.0f, 380.0f}, pal::kGold);
    go.CoinText = &Stat(ui, s, "CoinText", "本局宝石", {-240.0f, 130.0f}, pal::kLime);
    go.TotalText = &Stat(ui, s, "TotalText", "宝石总数", {240.0f, 130.0f}, pal::kGold);

    auto& doubleGems = ui.Button(s, "GemsButton2", "看视频 宝石翻倍", {0.0f, -110.0f},
                                 {760.0f, 150.0f}, pal::kGold, [&gc] { gc.Get2Gems(); });
    // Hidden at first; whoever offers the doubling switches it on through the pointer in `out`.
    doubleGems.Object().SetActive(false);
    out.doubleGemsButton = &doubleGems.Object();
    ui.Button(s, "ButtonReplay", "再玩一次", {0.0f, -310.0f}, kWideButton, pal::kLime, [&gc] {
          gc.Replay();
      }).SetFocusFirst(true);
    ui.Button(s, "ButtonMenu", "主菜单", {0.0f, -500.0f}, kWideButton, pal::kCyan,
              [&gc] { gc.BackToMenu(); });

    // Offers a video that grants nothing but supports the game.
    auto& video = ui.Panel(s, "videoPanel", {0.0f, 0.0f}, {900.0f, 600.0f}, pal::kInk);
    ui.Label(video.Object(), "VideoText", "观看一段视频支持我们？", {0.0f, 150.0f}, 56);
    ui.Button(video.Object(), "ButtonWatchVideo", "观看", {-200.0f, -140.0f}, kSmallButton,
              pal::kLime, [&gc] { gc.ShowVideo(); });
    ui.Button(video.Object(), "ButtonCloseVideo", "关闭", {200.0f, -140.0f}, kSmallButton,
              pal::kPink, [&go] { go.Close(); });
    // Switched off after its children are added, which hides them with it. The game-over object
    // reaches it through `videoPanel`.
    video.Object().SetActive(false);
    go.videoPanel = &video.Object();
    // Like the ghost label's factory, this outlives `ui` and makes its own kit. It captures the
    // screen and not the video panel, because the badge's position is given in the same space as
    // the score cards. Each call builds a whole new badge with its sparks.
    go.MakeRecordBadge = [&s]() -> engine::SceneObject& {
        UiKit kit(s.GetWorld());
        return BuildRecordBadge(kit, s);
    };
}

}  // namespace

// Every screen pointer in `cm` is set before the next step reads it, so keep each assignment ahead
// of its builder. The result holds plain pointers into the world's objects and owns none of them.
GameScreens BuildGameScreens(engine::World& world, GameController& gc, CanvasManager& cm,
                             TextManager& tm, GameOver& gameOver, FunnyFactsController& facts,
                             ShopManager& shop, StatsManager& stats) {
    UiKit ui(world);
    GameScreens out;
    // Under the screens and over the world: shown behind the screens that stand on their own.
    engine::SceneObject& backdropCanvas = ui.Canvas("BackdropCanvas", -1);
    // The whole screen, the banner's strip too: no world shows beside the scaled screens.
    backdropCanvas.GetComponent<engine::Canvas>()->SetSafeAreaExempt(true);
    // A canvas of its own at order -1 keeps the backdrop below every screen, whatever order they
    // are added in. It starts hidden and is switched through `cm`.
    cm.Backdrop = &ui.Fill(backdropCanvas, "Backdrop", pal::kInk).Object();
    cm.Backdrop->SetActive(false);
    engine::SceneObject& canvas = ui.Canvas("Canvas");
    out.canvas = &canvas;

    // Drawn in this order: the run's panel lies under the game-over panel that covers it.
    cm.GAME_CG = &ui.Screen(canvas, "GAME_CG");
    BuildRun(ui, *cm.GAME_CG, gc, tm, out);
    cm.MENU_CG = &ui.Screen(canvas, "MENU_CG");
    BuildMenu(ui, *cm.MENU_CG, gc, tm, facts, out);
    // Comes after BuildMenu so that the helper panel lies over the menu's elements. As a child of
    // the menu it is hidden along with it.
    BuildHelperPanel(ui, cm.MENU_CG->Object());
    cm.TUTORIAL_CG = &ui.Screen(canvas, "TUTORIAL_CG");
    BuildTutorialScreen(ui, *cm.TUTORIAL_CG);
    out.tutorialScreen = &cm.TUTORIAL_CG->Object();
    // The shop, settings and stats builders create their own panel on the canvas and return it,
    // while the other screens are created here and then filled. The place of the call still sets
    // the drawing order.
    cm.SHOP_CG = &BuildShopScreen(ui, canvas, gc, shop, stats);
    out.shopScreen = &cm.SHOP_CG->Object();
    // One call yields three things: the screen for `cm`, and the controller and the compliance row
    // that the scene fills in later.
    const SettingsScreen settings = BuildSettingsScreen(ui, canvas, gc);
    cm.SETTINGS_CG = settings.screen;
    out.settingsScreen = &cm.SETTINGS_CG->Object();
    out.settings = settings.controller;
    out.settingsCompliance = settings.complianceButtons;
    cm.STATS_CG = &BuildStatsScreen(ui, canvas, gc, stats);
    out.statsScreen = &cm.STATS_CG->Object();
    // Pause comes after the run's panel, so that its shade covers the score and the pause button.
    cm.PAUSE_CG = &ui.Screen(canvas, "PAUSE_CG");
    BuildPause(ui, *cm.PAUSE_CG, gc);
    cm.GAME_OVER_CG = &ui.Screen(canvas, "GAME_OVER_CG");
    BuildGameOver(ui, *cm.GAME_OVER_CG, gc, gameOver, out);
    return out;
}

}  // namespace content
