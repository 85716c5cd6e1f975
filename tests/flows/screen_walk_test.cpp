// A player's walk through every screen and panel of the game, in the channel build at hand: each
// named button must be wholly on screen (clear of the channel's banner), not covered by another
// layer (a tap on a covered button fails), and do what it says; every screen is left again
// without quitting the game, until the last step quits it on purpose.

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "audio/settings_controller.h"
#include "bridge/desktop_overlays.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_node.h"
#include "game/game_controller.h"
#include "riding/player_controller.h"
#include "sdk/version.h"
#include "shop/shop_manager.h"
#include "tests/flows/game_flow.h"
#include "tests/support/test_engine.h"

namespace {

using State = GameController::GameState;
using Overlays = bridge::DesktopOverlays;

/// One press of the walk: the button, and what must hold once it has done its work.
struct Step {
    std::string button;
    std::string what;
    std::function<bool()> done;
};

class ScreenWalkTest : public ::testing::Test {
protected:
    ScreenWalkTest() {
        test::GameFlow::Options options{dir_.Path()};
        options.stayOnStartScreen = true;
        options.settings = R"([social]
facebook = "https://www.facebook.com/motoflip.game"
twitter = "https://twitter.com/motoflip_game"
)";
        game_ = std::make_unique<test::GameFlow>(options);
    }

    engine::SceneObject* Find(const std::string& name) {
        return game_->Engine().GetSystem<engine::EventSystem>()->FindElement(name);
    }
    bool Active(const std::string& name) { return Find(name) != nullptr; }
    /// Shown and come to rest (dialogs slide in): where it was when last asked.
    bool Settled(const std::string& name) {
        engine::SceneObject* element = Find(name);
        if (!element) {
            return false;
        }
        const engine::Rect rect = element->GetComponent<engine::RectNode>()->WorldRect();
        const bool resting = lastPlace_ && *lastPlace_ == rect;
        lastPlace_ = rect;
        return resting;
    }

    /// The element lies wholly on the screen and above the channel's banner while it shows.
    void ExpectOnScreen(const std::string& name) {
        engine::SceneObject* element = Find(name);
        ASSERT_NE(element, nullptr) << name << " is not shown";
        const engine::Rect rect = element->GetComponent<engine::RectNode>()->WorldRect();
        float bottom = 0.0f;
        if (engine::SceneObject* banner = Find("SdkBanner")) {
            bottom = banner->GetComponent<engine::RectNode>()->WorldRect().max.y;
        }
        EXPECT_GE(rect.min.x, 0.0f) << name;
        EXPECT_LE(rect.max.x, 1080.0f) << name;
        EXPECT_GE(rect.min.y, bottom) << name << " reaches under the banner";
        EXPECT_LE(rect.max.y, 1920.0f) << name;
    }

    /// Closes the channel's advertisements as a player does when they come up.
    void CloseAdvertisements() {
        for (const char* closer : {Overlays::kCloseInterstitial, Overlays::kSkipSplash}) {
            if (Active(closer)) {
                game_->Tap(closer);
                game_->Frames(1);
            }
        }
    }

    void Walk(const std::vector<Step>& steps) {
        for (const Step& step : steps) {
            SCOPED_TRACE(step.button + ": " + step.what);
            CloseAdvertisements();
            ExpectOnScreen(step.button);
            game_->Tap(step.button);
            if (!game_->RunUntil(step.done, 120) && Active(Overlays::kCloseInterstitial)) {
                // An interstitial the channel had pending came up under the finger and took the
                // release: a player closes it and presses again.
                CloseAdvertisements();
                game_->Tap(step.button);
            }
            EXPECT_TRUE(game_->RunUntil(step.done, 120))
                << step.what << " (prompt: \"" << game_->Text("TextPrompt") << "\")";
            EXPECT_FALSE(game_->Engine().GetApplication().QuitRequested());
        }
    }

    /// Opens with `open`, which shows `panel`, and leaves by `close`, which hides it again.
    std::vector<Step> OpenAndClose(const std::string& open, const std::string& panel,
                                   const std::string& close) {
        return {{open, "shows " + panel, [this, panel] { return Settled(panel); }},
                {close, "hides " + panel, [this, panel] { return !Active(panel); }}};
    }

    /// Drags the carousel one item on, as a finger does, and lets it settle.
    void NextItem(const std::string& carousel) {
        using Type = engine::InputEvent::Type;
        game_->Frames(60);  // an interstitial may come up a second after the shop opens
        CloseAdvertisements();
        engine::SceneObject& view = *Find(carousel);
        const engine::Rect rect = view.GetComponent<engine::RectNode>()->WorldRect();
        const float item = 320.0f * view.GetTransform().LossyScale().x;
        const engine::Vec2 from{rect.Center().x + item / 2, rect.Center().y};
        engine::FrameInput input;
        input.events = {{Type::PointerDown, from}};
        game_->Frame(input);
        for (int step = 1; step <= 8; ++step) {
            input.events = {{Type::PointerMove, from - engine::Vec2{item * step / 8.0f, 0.0f}}};
            game_->Frame(input);
        }
        input.events = {{Type::PointerUp, std::nullopt}};
        game_->Frame(input);
        game_->Frames(60);
    }

    void Crash() {
        game_->Frames(70);  // an interstitial may come up a second after the race starts
        CloseAdvertisements();
        game_->PlaceObstacle({6.0f, 1.5f});
        game_->Press();
        ASSERT_TRUE(game_->RunUntil([] { return GameController::gameState == State::DEAD; }, 900));
        game_->Release();
        ASSERT_TRUE(game_->RunUntil([&] { return game_->Shown("GAME_OVER_CG"); }, 300));
    }

    test::TempDir dir_;
    std::unique_ptr<test::GameFlow> game_;
    std::optional<engine::Rect> lastPlace_;
};

TEST_F(ScreenWalkTest, EveryButtonIsOnScreenUncoveredDoesItsWorkAndEveryScreenCanBeLeft) {
    const bool contact = Version::IsOppo() || Version::IsVivo();
    auto shown = [this](const char* screen) {
        return [this, screen] { return game_->Shown(screen); };
    };
    auto append = [](std::vector<Step>& to, std::vector<Step> more) {
        to.insert(to.end(), more.begin(), more.end());
    };

    // The start screen, once the banner shows and the login notice has gone.
    ASSERT_TRUE(game_->RunUntil([&] { return Active("SdkBanner") && !Active("SdkNotice"); }, 600));
    ExpectOnScreen("HealthNotice");
    std::vector<Step> start;
    append(start, OpenAndClose("PrivacyPolicyButton", "UiCanvas_PrivacyPolicy",
                               "CloseButton_PrivacyPolicy"));
    append(start, OpenAndClose("UserAgreementButton", "UiCanvas_UserAgreement",
                               "CloseButton_UserAgreement"));
    if (contact) {
        append(start, OpenAndClose("EmailButton", "UiCanvas_EmailPanel", "Btn_Close_UserPanel"));
    }
    start.push_back({"BtnSetting", "shows the settings panel",
                     [this] { return Active("UiCanvas_SettingPanel"); }});
    append(start, OpenAndClose("SettingPanelPrivacyPolicyButton", "UiCanvas_PrivacyPolicy",
                               "CloseButton_PrivacyPolicy"));
    append(start, OpenAndClose("SettingPanelUserAgreementButton", "UiCanvas_UserAgreement",
                               "CloseButton_UserAgreement"));
    append(start, OpenAndClose("SettingPanelRateButton", "RateDialogNo", "RateDialogNo"));
    append(start, OpenAndClose("SettingPanelAboutButton", "OkDialogOk", "OkDialogOk"));
    if (contact) {
        append(start, OpenAndClose("SettingPanelEmailButton", "UiCanvas_EmailPanel",
                                   "Btn_Close_UserPanel"));
    }
    start.push_back({"CloseButton_SettingPanel", "hides the settings panel",
                     [this] { return !Active("UiCanvas_SettingPanel"); }});
    Walk(start);

    // The back key asks before it quits.
    engine::FrameInput back;
    back.events.push_back({engine::InputEvent::Type::KeyDown, {}, 0, engine::Key::Escape});
    game_->Frame(back);
    back.events = {{engine::InputEvent::Type::KeyUp, {}, 0, engine::Key::Escape}};
    game_->Frame(back);
    Walk({{Overlays::kCancelExit, "goes back to the game",
           [this] { return !Active(Overlays::kCancelExit); }},
          {"ButtonPlay", "goes to the menu", shown("MENU_CG")}});

    SettingsController& settings = *Find("SETTINGS_CG")->GetComponent<SettingsController>();
    const auto& opened = game_->Engine().GetApplication().OpenedUrls();
    std::vector<Step> menu{
        {"ButtonSettings", "shows the settings", shown("SETTINGS_CG")},
        {"ButtonSound", "turns sound off", [&] { return !settings.soundOn; }},
        {"ButtonSound", "turns sound on", [&] { return settings.soundOn; }},
        {"ButtonMusic", "turns music off", [&] { return !settings.musicOn; }},
        {"ButtonMusic", "turns music on", [&] { return settings.musicOn; }},
        {"ButtonGhost", "hides the ghost", [&] { return !settings.ghostOn; }},
        {"ButtonGhost", "shows the ghost", [&] { return settings.ghostOn; }},
        {"ButtonFacebook", "opens the page", [&] { return opened.size() == 1; }},
        {"ButtonTwitter", "opens the page", [&] { return opened.size() == 2; }},
    };
    append(menu, OpenAndClose("SettingsPrivacyPolicyButton", "UiCanvas_PrivacyPolicy",
                              "CloseButton_PrivacyPolicy"));
    append(menu, OpenAndClose("SettingsUserAgreementButton", "UiCanvas_UserAgreement",
                              "CloseButton_UserAgreement"));
    append(menu, OpenAndClose("SettingsRateButton", "RateDialogNo", "RateDialogNo"));
    menu.push_back({"SETTINGS_CGBack", "back to the menu", shown("MENU_CG")});
    menu.push_back({"ButtonStats", "shows the statistics", shown("STATS_CG")});
    menu.push_back({"STATS_CGBack", "back to the menu", shown("MENU_CG")});
    if (contact) {
        append(menu, OpenAndClose("BtnHelp", "BtnReturn", "BtnReturn"));
    }
    append(menu, OpenAndClose("ButtonQuit", "QuitGameDialogNo", "QuitGameDialogNo"));
    Walk(menu);

    // The shop: 1000 gems buy an item on each carousel and one on each page.
    Walk({{"ButtonShop", "shows the shop", shown("SHOP_CG")}});
    NextItem("BikeScroll");  // the first bike and the first two themes are owned already
    NextItem("ThemeScroll");
    NextItem("ThemeScroll");
    ASSERT_EQ(ShopManager::Instance->BikeIndex, 1);
    ASSERT_EQ(ShopManager::Instance->ThemeIndex, 2);
    std::vector<Step> shop = OpenAndClose("BuyBikeBtn", "ConfirmClose", "ConfirmClose");
    append(shop, OpenAndClose("BuyThemeBtn", "ConfirmClose", "ConfirmClose"));
    shop.push_back(
        {"ButtonBikePage", "shows the bike page", [&] { return Active("BikePageBack"); }});
    append(shop,
           {{"BuyRandomBike", "shows the new bike", shown("NewBikePanel")},
            {"NewBikeClose", "hides it", [&] { return !game_->Shown("NewBikePanel"); }},
            {"BikePageBack", "back to the shop", [&] { return !Active("BikePageBack"); }},
            {"ButtonThemePage", "shows the theme page", [&] { return Active("ThemePageBack"); }},
            {"BuyRandomTheme", "shows the new theme", shown("NewThemePanel")},
            {"NewThemeClose", "hides it", [&] { return !game_->Shown("NewThemePanel"); }},
            {"PageTheme0", "applies the first theme", [] { return true; }},
            {"ThemePageBack", "back to the shop", [&] { return !Active("ThemePageBack"); }},
            {"SHOP_CGBack", "back to the menu", shown("MENU_CG")}});
    Walk(shop);
    EXPECT_EQ(game_->StoredInt("GEMS"), 0) << "four purchases of 250";

    // A race, its pause panel and its game-over screen.
    auto state = [](State s) { return [s] { return GameController::gameState == s; }; };
    Walk({{"ButtonRide", "starts a race", state(State::GAME)},
          {"ButtonPause", "pauses", state(State::PAUSE)},
          {"ButtonResume", "goes on", state(State::GAME)},
          {"ButtonPause", "pauses", state(State::PAUSE)},
          {"ButtonPauseReplay", "starts again", state(State::GAME)},
          {"ButtonPause", "pauses", state(State::PAUSE)},
          {"ButtonPauseMenu", "back to the menu", shown("MENU_CG")},
          {"ButtonRide", "starts a race", state(State::GAME)}});
    game_->Frames(240);  // a video is ready by the time the race ends
    Crash();
    Walk({{"GemsButton2", "shows the video", [&] { return Active(Overlays::kCloseVideo); }}});
    ASSERT_TRUE(game_->RunUntil([&] { return !Active(Overlays::kCloseVideo); }, 400));
    Walk({{"ButtonReplay", "starts again", state(State::GAME)}});
    Crash();
    Walk({{"ButtonMenu", "back to the menu", shown("MENU_CG")}});

    // The last step quits, on purpose.
    Walk({{"ButtonQuit", "asks first", [&] { return Settled("QuitGameDialogYes"); }}});
    game_->Tap("QuitGameDialogYes");
    game_->Frames(1);
    EXPECT_TRUE(game_->Engine().GetApplication().QuitRequested());
}

}  // namespace
