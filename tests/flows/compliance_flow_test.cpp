// The start screen and the compliance layer as a player meets them: the privacy policy and the
// user agreement from the start screen and from the settings screen, the quit and rating
// dialogs, and the autopilot finding its way from the start screen into a run.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_node.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/text.h"
#include "framework/rating.h"
#include "game/game_controller.h"
#include "riding/autopilot.h"
#include "sdk/development_only.h"
#include "sdk/privacy_policy_tool.h"
#include "sdk/version.h"
#include "tests/flows/game_flow.h"
#include "tests/support/test_engine.h"

namespace {

using State = GameController::GameState;

/// A text panel, the button of each screen that opens it, and the channel's text and height.
struct TextPanel {
    const char* panel;
    const char* element;
    const char* closeButton;
    const char* startButton;
    const char* settingsButton;
    const std::string* text;
    int height;
};

int ChannelPolicyHeight() {
    if (Version::IsXiaoMi()) {
        return 18100;
    }
    return Version::IsOppo() || Version::IsVivo() ? 3300 : 0;
}

int ChannelAgreementHeight() {
    if (Version::IsXiaoMi()) {
        return 16300;
    }
    return Version::IsOppo() || Version::IsVivo() ? 16100 : 0;
}

class ComplianceFlowTest : public ::testing::Test {
protected:
    std::unique_ptr<test::GameFlow> Launch() {
        test::GameFlow::Options options{dir_.Path()};
        options.stayOnStartScreen = true;
        return std::make_unique<test::GameFlow>(options);
    }
    static engine::SceneObject* Element(test::GameFlow& game, const char* name) {
        return game.Engine().GetSystem<engine::EventSystem>()->FindElement(name);
    }
    /// Opens the panel with `button`, checks its text and area, scrolls it, closes it.
    static void ReadAndClose(test::GameFlow& game, const TextPanel& p, const char* button) {
        SCOPED_TRACE(button);
        game.Tap(button);
        ASSERT_TRUE(game.Shown(p.panel));
        EXPECT_EQ(p.text->empty(), p.height == 0) << "a build without a channel has no texts";
        EXPECT_EQ(game.Text(p.element), *p.text);
        engine::SceneObject* text = Element(game, p.element);
        ASSERT_NE(text, nullptr);
        // As high as its lines: scrolled to the end, the last line sits at the view's bottom.
        const float laidOut = text->Get<engine::Text>().PreferredHeight();
        EXPECT_EQ(laidOut > 0.0f, !p.text->empty());
        const float height = p.text->empty() ? static_cast<float>(p.height) : laidOut;
        EXPECT_FLOAT_EQ(text->Get<engine::RectNode>().Size().y, height);
        engine::SceneObject& area = text->GetTransform().Parent()->Object();
        EXPECT_FLOAT_EQ(area.Get<engine::RectNode>().Size().y, height);

        // A drag up the page scrolls on through the text.
        auto* view = area.GetTransform().Parent()->Object().GetComponent<engine::ScrollView>();
        ASSERT_NE(view, nullptr);
        const bool longerThanTheView = view->ContentHeight() > view->ViewportHeight();
        view->SetNormalizedPosition(0.0f);
        const engine::Vec2 middle = view->GetRect().WorldRect().Center();
        engine::FrameInput down;
        down.events.push_back({engine::InputEvent::Type::PointerDown, middle});
        game.Frame(down);
        for (float dy = 100.0f; dy <= 500.0f; dy += 100.0f) {
            engine::FrameInput move;
            move.events.push_back(
                {engine::InputEvent::Type::PointerMove, middle + engine::Vec2{0.0f, dy}});
            game.Frame(move);
        }
        game.Release();
        EXPECT_EQ(view->NormalizedPosition() > 0.0f, longerThanTheView);
        view->SetNormalizedPosition(1.0f);
        EXPECT_NEAR(area.Get<engine::RectNode>().WorldRect().min.y,
                    view->GetRect().WorldRect().min.y, 0.01f)
            << "the end of the text is the end of the scroll";

        game.Tap(p.closeButton);
        EXPECT_FALSE(game.Shown(p.panel));
        EXPECT_EQ(Element(game, p.element), nullptr);
    }

    test::TempDir dir_;
    const TextPanel policy_{"UiCanvas_PrivacyPolicy",      "UserContent_PrivacyPolicy",
                            "CloseButton_PrivacyPolicy",   "PrivacyPolicyButton",
                            "SettingsPrivacyPolicyButton", &PrivacyPolicyTool::PrivacyPolicyContent,
                            ChannelPolicyHeight()};
    const TextPanel agreement_{
        "UiCanvas_UserAgreement",      "UserContent_UserAgreement",
        "CloseButton_UserAgreement",   "UserAgreementButton",
        "SettingsUserAgreementButton", &PrivacyPolicyTool::UserAgreementContent,
        ChannelAgreementHeight()};
};

TEST_F(ComplianceFlowTest, TheTextsOpenFromTheStartScreenAndTheSettingsScreenAgainAndAgain) {
    auto game = Launch();
    for (const TextPanel& p : {policy_, agreement_}) {
        ReadAndClose(*game, p, p.startButton);
        ReadAndClose(*game, p, p.startButton);
    }
    // The texts open from the settings screen of the game scene just the same; the start-up
    // object and the SDK manager came along.
    game->Tap("ButtonPlay");
    game->Frames(1);
    EXPECT_EQ(game->Engine().GetWorld().ActiveSceneIndex(), 1);
    EXPECT_NE(game->Engine().GetWorld().Find("FirstIn"), nullptr);
    EXPECT_NE(game->Engine().GetWorld().Find("SDKManager"), nullptr);
    game->Tap("ButtonSettings");
    ASSERT_TRUE(game->Shown("SETTINGS_CG"));
    for (const TextPanel& p : {policy_, agreement_}) {
        ReadAndClose(*game, p, p.settingsButton);
        ReadAndClose(*game, p, p.settingsButton);
    }
    EXPECT_TRUE(game->Shown("SETTINGS_CG")) << "the settings screen stays beneath";
}

TEST_F(ComplianceFlowTest, TheStartScreensSettingsPanelOpensTheTextsOverItself) {
    auto game = Launch();
    game->Tap("BtnSetting");
    ASSERT_TRUE(game->Shown("UiCanvas_SettingPanel"));
    EXPECT_EQ(Element(*game, "SettingPanelEmailButton") != nullptr,
              Version::IsOppo() || Version::IsVivo());
    ReadAndClose(*game, policy_, "SettingPanelPrivacyPolicyButton");
    EXPECT_TRUE(game->Shown("UiCanvas_SettingPanel"));
    game->Tap("SettingPanelAboutButton");
    game->Frames(20);
    EXPECT_NE(game->Text("OkDialogMessage").find("摩托翻转 1.0.0"), std::string::npos);
    game->Tap("OkDialogOk");
    game->Frames(20);
    EXPECT_EQ(Element(*game, "OkDialog"), nullptr);
    game->Tap("CloseButton_SettingPanel");
    EXPECT_FALSE(game->Shown("UiCanvas_SettingPanel"));

    // The developer switches of a release scene are all off.
    engine::SceneObject* dev = game->Engine().GetWorld().Find("DevelopmentOnly");
    ASSERT_NE(dev, nullptr);
    const auto& switches = *dev->GetComponent<DevelopmentOnly>();
    EXPECT_FALSE(switches.setBalance || switches.setUnlockLevel || switches.clearAllPrefs);
}

TEST_F(ComplianceFlowTest, QuitFromTheMenuAsksFirstAndRatingFromTheSettingsIsRecorded) {
    test::GameFlow game(test::GameFlow::Options{dir_.Path()});
    EXPECT_FALSE(game.Engine().GetWorld().Find("EvaluationPanel") ||
                 Element(game, "EvaluationPanel"))
        << "the rating panel is hidden when the game scene starts";
    game.Tap("ButtonQuit");
    game.Frames(20);
    game.Tap("QuitGameDialogNo");
    game.Frames(20);
    EXPECT_FALSE(game.Engine().GetApplication().QuitRequested());
    EXPECT_EQ(Element(game, "QuitGameDialog"), nullptr);

    game.Tap("ButtonSettings");
    game.Tap("SettingsRateButton");
    game.Frames(20);
    game.Tap("RateDialogYes");
    EXPECT_TRUE(framework::Rating::Rated());

    game.Tap("SETTINGS_CGBack");
    game.Tap("ButtonQuit");
    game.Frames(20);
    game.Tap("QuitGameDialogYes");
    EXPECT_TRUE(game.Engine().GetApplication().QuitRequested());
}

TEST_F(ComplianceFlowTest, TheAutopilotPassesTheStartScreenAndStartsARun) {
    auto game = Launch();
    GameController::ResetGameState();  // as at a launch: an earlier test left its own
    Autopilot pilot;
    const bool riding = game->RunUntil(
        [&] {
            game->Frame(pilot.Next(game->Engine()));
            return GameController::gameState == State::GAME;
        },
        300);
    EXPECT_TRUE(riding);
    EXPECT_EQ(game->Engine().GetWorld().ActiveSceneIndex(), 1);
}

}  // namespace
