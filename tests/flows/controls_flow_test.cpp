// The game played with a keyboard and a gamepad only: the shop by keys, a race driven by Space
// and the pad's A, paused and resumed with Start, the back key's exit question answered safely,
// and the next race begun from the game-over screen.

#include <gtest/gtest.h>

#include "bridge/desktop_overlays.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/event_system.h"
#include "framework/protected_prefs.h"
#include "game/game_controller.h"
#include "shop/shop_manager.h"
#include "tests/flows/game_flow.h"
#include "tests/flows/shop_flow.h"
#include "tests/support/test_engine.h"

namespace {

using engine::Key;
using engine::PadButton;
using State = GameController::GameState;
using Type = engine::InputEvent::Type;

/// Waits for the channel's overlay button to show.
bool Shows(test::GameFlow& game, const char* name) {
    const auto* events = game.Engine().GetSystem<engine::EventSystem>();
    return game.RunUntil([&] { return events->FindElement(name) != nullptr; }, 150);
}

void Hold(test::GameFlow& game, Type type, Key key) {
    engine::FrameInput input;
    input.events.push_back({type, std::nullopt, 0, key});
    game.Frame(input);
}

void Hold(test::GameFlow& game, Type type, PadButton button) {
    engine::FrameInput input;
    input.events.push_back({type, std::nullopt, 0, Key::Escape, button});
    game.Frame(input);
}

TEST(ControlsFlowTest, TheShopIsWalkedAndABikeBoughtWithKeysAlone) {
    test::TempDir dir;
    test::ShopFlow flow(dir.Path());
    flow.SetGems(1000);
    test::GameFlow& game = flow.Game();
    game.Frames(200);  // the channel's interstitial is ready 3 s after the start

    game.Key(Key::Down);
    EXPECT_EQ(game.Focused(), "ButtonSettings") << "from the ride button down";
    game.Key(Key::Left);
    EXPECT_EQ(game.Focused(), "ButtonShop");
    game.Key(Key::Enter);
    ASSERT_TRUE(game.Shown("SHOP_CG"));

    // The channel's interstitial covers the shop: only its close button takes the focus.
    ASSERT_TRUE(Shows(game, bridge::DesktopOverlays::kCloseInterstitial));
    game.Key(Key::Tab);
    EXPECT_EQ(game.Focused(), bridge::DesktopOverlays::kCloseInterstitial);
    game.Pad(PadButton::A);
    game.Frames(2);
    EXPECT_EQ(game.Engine().GetSystem<engine::EventSystem>()->FindElement(
                  bridge::DesktopOverlays::kCloseInterstitial),
              nullptr);

    // The first press lands on the bike carousel, the shop's first element: it steps an item.
    game.Key(Key::Right);
    EXPECT_EQ(game.Focused(), "BikeScroll");
    game.Frames(90);
    EXPECT_EQ(flow.Shop().BikeIndex, 1);
    game.Key(Key::Right);
    game.Key(Key::Left);
    game.Frames(90);
    EXPECT_EQ(flow.Shop().BikeIndex, 1) << "there and back";

    game.Key(Key::Down);
    EXPECT_EQ(game.Focused(), "BuyBikeBtn");
    game.Key(Key::Enter);
    EXPECT_EQ(game.StoredInt("GEMS"), 750);
    EXPECT_TRUE(framework::ProtectedPrefs::GetBool("buy_item1", false));

    // The confirmation pop-up covers the shop; Enter closes it, and Shift+Tab goes round to the
    // shop's last button, back.
    game.Frames(2);
    game.Key(Key::Tab);
    EXPECT_EQ(game.Focused(), "ConfirmClose");
    game.Key(Key::Enter);
    game.Frames(2);
    game.Key(Key::ShiftTab);
    EXPECT_EQ(game.Focused(), "SHOP_CGBack");
    game.Key(Key::Enter);
    EXPECT_EQ(GameController::gameState, State::MENU);
    EXPECT_TRUE(game.Shown("MENU_CG"));
}

TEST(ControlsFlowTest, SpaceAndThePadRaceStartPausesBackAsksFirstAndAReplays) {
    test::TempDir dir;
    test::GameFlow game({dir.Path()});
    game.Key(Key::Enter);
    ASSERT_EQ(GameController::gameState, State::GAME) << "Enter rides from the menu";
    game.Frames(60);

    auto x = [&] { return game.Bike().GetTransform().Position().x; };
    const float start = x();
    Hold(game, Type::KeyDown, Key::Space);
    game.Frames(120);
    EXPECT_GT(x(), start + 5.0f) << "Space drives";

    game.Pad(PadButton::Start);
    EXPECT_EQ(GameController::gameState, State::PAUSE);
    EXPECT_EQ(game.Focused(), "ButtonResume") << "the focus follows onto the screen it opened";
    const float driven = x();
    game.Frames(60);
    EXPECT_FLOAT_EQ(x(), driven) << "nothing moves while paused";
    game.Pad(PadButton::Start);
    EXPECT_EQ(GameController::gameState, State::GAME) << "Start resumes";
    Hold(game, Type::KeyUp, Key::Space);

    // The pad's A drives as well; it is the finger while nothing on screen takes the focus.
    game.Frames(60);
    const float coasted = x();
    Hold(game, Type::PadDown, PadButton::A);
    game.Frames(60);
    Hold(game, Type::PadUp, PadButton::A);
    EXPECT_GT(x(), coasted + 5.0f) << "A drives";
    ASSERT_EQ(GameController::gameState, State::GAME);

    // B is the back key: the channel asks first, and the press that follows keeps the game.
    game.Pad(PadButton::B);
    ASSERT_TRUE(Shows(game, bridge::DesktopOverlays::kCancelExit));
    game.Pad(PadButton::A);
    game.Frames(2);
    EXPECT_FALSE(game.Engine().GetApplication().QuitRequested());
    EXPECT_EQ(game.Engine().GetSystem<engine::EventSystem>()->FindElement(
                  bridge::DesktopOverlays::kCancelExit),
              nullptr);

    // A crash: A closes the interstitial over the game-over screen (its one focus), then
    // presses the screen's first focus, the replay button.
    game.PlaceObstacle({8.0f, 1.5f});
    Hold(game, Type::KeyDown, Key::Space);
    ASSERT_TRUE(game.RunUntil([] { return GameController::gameState == State::DEAD; }, 900));
    Hold(game, Type::KeyUp, Key::Space);
    ASSERT_TRUE(game.RunUntil([&] { return game.Shown("GAME_OVER_CG"); }, 200));
    ASSERT_TRUE(Shows(game, bridge::DesktopOverlays::kCloseInterstitial));
    game.Pad(PadButton::A);
    EXPECT_EQ(GameController::gameState, State::DEAD) << "the press closed the interstitial only";
    game.Pad(PadButton::A);
    EXPECT_EQ(GameController::gameState, State::GAME);
}

}  // namespace
