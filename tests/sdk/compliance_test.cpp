/*
 * Tests the privacy, agreement, settings and e-mail panels, the buttons that open them, and the
 * loading of the legal texts for the build's channel. A tap on an opener or an event on the client
 * bus shows a panel, which takes its text from the static fields of PrivacyPolicyTool, so these
 * must be loaded before it opens. Since those fields outlast a test, the fixtures clear them at
 * both ends. Which text a channel check expects depends on the build, so one build runs just one
 * branch of it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/app/application.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/panel_group.h"
#include "engine/ui/rect_node.h"
#include "engine/ui/text.h"
#include "sdk/client_event_manager.h"
#include "sdk/compliance_buttons.h"
#include "sdk/compliance_panels.h"
#include "sdk/first_in.h"
#include "sdk/privacy_policy_tool.h"
#include "sdk/version.h"
#include "tests/framework/framework_fixture.h"
#include "tests/sdk/sdk_fixture.h"

namespace test {
namespace {

using Corvel::ClientEventType;

// Empty texts and zero heights are the state before any load. A channel without texts of its own
// is expected to stay in it.
void ResetTexts() {
    PrivacyPolicyTool::PrivacyPolicyContent.clear();
    PrivacyPolicyTool::UserAgreementContent.clear();
    PrivacyPolicyTool::PrivacyPolicyHeight = 0;
    PrivacyPolicyTool::UserAgreementHeight = 0;
}

/// Panels and buttons built as a scene builds them, on the framework fixture's canvas with the
/// UI's event system.
class ComplianceTest : public FrameworkTest {
protected:
    ComplianceTest() { ResetTexts(); }
    ~ComplianceTest() override {
        // Stops the engine before the texts are cleared, so no scene code runs on the emptied
        // fields.
        engine_->Shutdown();
        ResetTexts();
    }

    /// A button with the behaviour that opens a panel, on the canvas.
    template <typename T>
    T& OpenerButton(const std::string& name, engine::Vec2 centre = {0, -800}) {
        // Returns the behaviour and not the button, so a test can still set its fields before the
        // first frame starts it.
        return MakeButton(name, canvas_, centre, {300, 120}).Object().AddComponent<T>();
    }

    /// A full-screen panel with its group (alpha 0.3, as a scene may leave it) and its close
    /// button; a text panel also has its scrolled area of width 600 holding the text element.
    template <typename Panel>
    Panel& MakePanel(const std::string& name, const char* textElement = nullptr) {
        engine::SceneObject& root = World().CreateObject(name, &canvas_.GetTransform());
        auto& rect = root.AddComponent<engine::RectNode>();
        // Anchors at opposite corners with no size difference make the panel cover the whole
        // canvas.
        rect.SetAnchors({0, 0}, {1, 1});
        rect.SetSizeDelta({0, 0});
        root.AddComponent<engine::PanelGroup>().SetAlpha(0.3f);
        if (textElement) {
            engine::SceneObject& view = Element(name + "View", root, {0, 100}, {600, 1200});
            engine::SceneObject& area = Element(name + "Area", view, {0, 0}, {0, 0});
            auto& areaRect = area.Get<engine::RectNode>();
            // Stretched along the view's top edge with the pivot at the top: a size difference of
            // 0 in x keeps the view's width of 600, and added height extends downwards.
            areaRect.SetAnchors({0, 1}, {1, 1});
            areaRect.SetPivot({0.5f, 1});
            // The size of 100 by 100 is a placeholder, so a test can tell whether the panel has
            // fitted the element to its text.
            engine::SceneObject& text = Element(textElement, area, {0, 0}, {100, 100});
            text.AddComponent<engine::Text>();
        }
        MakeButton(Panel::kCloseButton, root, {0, -700}, {300, 120});
        // Added last, because the panel hides itself and sets the alpha as it is created; the
        // group, the close button and the text have to be there by then.
        return root.AddComponent<Panel>();
    }

    // The listeners have run when this returns, so tests check the result at once, without a
    // frame.
    void Send(ClientEventType type) { Corvel::EventManager::Instance().DispatchClientEvent(type); }
    // Counts lines equal to the whole text, not those that merely contain it. The log covers the
    // whole test, so callers compare with an earlier count.
    int Count(const std::string& line) const {
        int n = 0;
        for (const engine::LogLine& l : log_.Lines()) {
            n += l.message == line ? 1 : 0;
        }
        return n;
    }
};

TEST_F(ComplianceTest, EachPanelHidesAtCreationOpensOnItsEventAndClosesByItsButton) {
    struct Case {
        const char* name;
        ClientEventType opensOn;
        const char* closeButton;
        // A function, so that each panel is made in its own round of the loop, after the one
        // before it has been destroyed.
        std::function<CompliancePanel&()> make;
    };
    const Case cases[] = {
        {"PrivacyPolicy", ClientEventType::OpenPrivacyPolicyPanel,
         UiCanvas_PrivacyPolicy::kCloseButton,
         [this]() -> CompliancePanel& {
             return MakePanel<UiCanvas_PrivacyPolicy>("PrivacyPolicy",
                                                      UiCanvas_PrivacyPolicy::kTextElement);
         }},
        {"UserAgreement", ClientEventType::OpenUserAgreementPanel,
         UiCanvas_UserAgreement::kCloseButton,
         [this]() -> CompliancePanel& {
             return MakePanel<UiCanvas_UserAgreement>("UserAgreement",
                                                      UiCanvas_UserAgreement::kTextElement);
         }},
        {"SettingPanel", ClientEventType::OpenSettingPanel, UiCanvas_SettingPanel::kCloseButton,
         [this]() -> CompliancePanel& { return MakePanel<UiCanvas_SettingPanel>("SettingPanel"); }},
        {"EmailPanel", ClientEventType::OpenEmailPanel, UiCanvas_EmailPanel::kCloseButton,
         [this]() -> CompliancePanel& { return MakePanel<UiCanvas_EmailPanel>("EmailPanel"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CompliancePanel& panel = c.make();
        engine::SceneObject& root = panel.Object();
        EXPECT_FALSE(root.ActiveSelf()) << "hidden until its event";
        // The group was left at 0.3, so a value of 1 shows that the panel set it.
        EXPECT_FLOAT_EQ(root.GetComponent<engine::PanelGroup>()->Alpha(), 1.0f);
        const int shows = Count("show");
        Send(ClientEventType::ReturnGame);  // another type: ignored
        EXPECT_FALSE(root.ActiveSelf());

        Send(c.opensOn);
        EXPECT_TRUE(root.ActiveSelf());
        EXPECT_EQ(Count("show"), shows + 1);
        Send(c.opensOn);
        EXPECT_TRUE(root.ActiveSelf()) << "an open panel stays open";
        // The second event finds the panel open and must not show it again, so the count has gone
        // up by one in total.
        EXPECT_EQ(Count("show"), shows + 1);
        engine_.Frames(1);
        Tap(c.closeButton);
        EXPECT_FALSE(root.ActiveSelf());

        // Registered still: it opens again, with one close handler however often it showed.
        Send(c.opensOn);
        EXPECT_TRUE(root.ActiveSelf());
        auto* close = engine_->GetSystem<engine::EventSystem>()->FindElement(c.closeButton);
        ASSERT_NE(close, nullptr);
        // The panel has been shown twice by now; a handler added at each showing without removing
        // the last would give 2.
        EXPECT_EQ(close->GetComponent<engine::Button>()->ClickListenerCount(), 1);

        // Once destroyed it is off the bus (a dispatch would reach a freed panel otherwise).
        World().Destroy(root);
        // The object is really gone at the end of the frame, so the last event is sent after it.
        engine_.Frames(1);
        Send(c.opensOn);
    }
}

TEST_F(ComplianceTest, TheTextPanelsShowTheChannelsTextInAnAreaAsHighAsItsLines) {
    struct Case {
        const char* publisher;
        // The loaders are called directly, so the texts of both publishers are tested whatever
        // channel the build is for.
        void (*load)(const engine::Application&, engine::Log&);
        const char* privacyPolicy;
        const char* userAgreement;
    };
    const Case cases[] = {
        {"Ombrin (Xiaomi)", &PrivacyPolicyTool::LoadOmbrinContent, "隐私政策_Ombrin",
         "用户协议_Ombrin"},
        {"Kestrane (Oppo, Vivo)", &PrivacyPolicyTool::LoadKestraneContent, "隐私政策_Kestrane",
         "用户协议_Kestrane"},
    };
    // The panels are made once and serve both publishers, so the second round also shows that each
    // opening replaces the text of the one before.
    auto& policy =
        MakePanel<UiCanvas_PrivacyPolicy>("Policy", UiCanvas_PrivacyPolicy::kTextElement);
    auto& agreement =
        MakePanel<UiCanvas_UserAgreement>("Agreement", UiCanvas_UserAgreement::kTextElement);
    // The buttons are 300 wide and centred at -300 and 300, so they span -450 to -150 and 150 to
    // 450, and a tap can't hit both.
    OpenerButton<PrivacyPolicyButton>("OpenPolicy", {-300, -800});
    OpenerButton<UserAgreementButton>("OpenAgreement", {300, -800});
    engine_.Frames(1);
    const engine::Application& app = engine_->GetApplication();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.publisher);
        // The texts have to be loaded before the tap, as the panel takes them over when it opens.
        c.load(app, engine_->GetLog());
        struct Shown {
            const char* opener;
            CompliancePanel& panel;
            const char* element;
            const char* resource;
        };
        for (const Shown& s :
             {Shown{"OpenPolicy", policy, UiCanvas_PrivacyPolicy::kTextElement, c.privacyPolicy},
              Shown{"OpenAgreement", agreement, UiCanvas_UserAgreement::kTextElement,
                    c.userAgreement}}) {
            SCOPED_TRACE(s.resource);
            Tap(s.opener);
            ASSERT_TRUE(s.panel.Object().ActiveSelf());
            auto* element = engine_->GetSystem<engine::EventSystem>()->FindElement(s.element);
            ASSERT_NE(element, nullptr);
            const std::optional<std::string> expected = app.TextResource(s.resource);
            // Stops here if the resource is missing, since the optional is dereferenced below.
            ASSERT_TRUE(expected.has_value());
            auto* text = element->GetComponent<engine::Text>();
            EXPECT_EQ(text->GetText(), *expected);
            // Scrolled to the end, the last line is at the bottom: no empty page follows.
            const float h = text->PreferredHeight();
            // Makes sure that the text is a long one, so that the size checks below can't pass on
            // a height near zero.
            EXPECT_GT(h, 1000.0f);
            EXPECT_EQ(element->Get<engine::RectNode>().Size(), (engine::Vec2{524, h}));
            auto& area = element->GetTransform().Parent()->Object().Get<engine::RectNode>();
            // The area takes the measured height h of the text and not the fixed height kept in
            // PrivacyPolicyTool.
            EXPECT_EQ(area.SizeDelta(), (engine::Vec2{0, h}));
            EXPECT_FLOAT_EQ(area.Size().x, 600) << "the area keeps the width of its layout";
            // The panel covers the canvas, so it is closed before the next opener is tapped.
            s.panel.OnClickClose();
        }
    }
}

TEST_F(ComplianceTest, TheBuildsChannelDecidesTheTextsAndAMissingTextIsNamed) {
    // Despite its name, this one call loads the privacy policy as well as the user agreement.
    PrivacyPolicyTool::LoadUserAgreement(engine_->GetApplication(), engine_->GetLog());
    const engine::Application& app = engine_->GetApplication();
    if (Version::IsXiaoMi()) {
        // TextResource returns an optional, and a string never equals an empty one, so a missing
        // resource fails here as well.
        EXPECT_EQ(PrivacyPolicyTool::PrivacyPolicyContent, app.TextResource("隐私政策_Ombrin"));
        EXPECT_EQ(PrivacyPolicyTool::UserAgreementContent, app.TextResource("用户协议_Ombrin"));
        EXPECT_EQ(PrivacyPolicyTool::PrivacyPolicyHeight, 18100);
        EXPECT_EQ(PrivacyPolicyTool::UserAgreementHeight, 16300);
    } else if (Version::IsOppo() || Version::IsVivo()) {
        EXPECT_EQ(PrivacyPolicyTool::PrivacyPolicyContent, app.TextResource("隐私政策_Kestrane"));
        EXPECT_EQ(PrivacyPolicyTool::UserAgreementContent, app.TextResource("用户协议_Kestrane"));
        EXPECT_EQ(PrivacyPolicyTool::PrivacyPolicyHeight, 3300);
        EXPECT_EQ(PrivacyPolicyTool::UserAgreementHeight, 16100);
    } else {
        // Other channels load nothing, so the fields are as the fixture cleared them.
        EXPECT_EQ(PrivacyPolicyTool::PrivacyPolicyContent, "");
        EXPECT_EQ(PrivacyPolicyTool::UserAgreementHeight, 0);
    }

    // A content folder without the texts: the error names each, the texts shown stay.
    PrivacyPolicyTool::PrivacyPolicyContent = "earlier policy";
    TempDir empty;
    // Keeps the real data folder but takes an empty one for content, so both lookups fail.
    const engine::Application bare(engine_.DataDir(), empty.Path());
    PrivacyPolicyTool::LoadKestraneContent(bare, engine_->GetLog());
    EXPECT_TRUE(
        log_.Contains("PrivacyPolicyTool: the text resource \"隐私政策_Kestrane\" is "
                      "missing (" +
                      (empty.Path() / "texts").string() + "/隐私政策_Kestrane.txt)"));
    EXPECT_TRUE(log_.Contains("\"用户协议_Kestrane\" is missing"));
    EXPECT_EQ(PrivacyPolicyTool::PrivacyPolicyContent, "earlier policy");
    // The height is set even when the text is missing: on a Xiaomi build it goes from 18100 to
    // 3300 here while the text stays.
    EXPECT_EQ(PrivacyPolicyTool::PrivacyPolicyHeight, 3300);
}

TEST_F(ComplianceTest, TheEmailButtonShowsOnlyInChannelsWithAContactPanel) {
    auto& panel = MakePanel<UiCanvas_EmailPanel>("EmailPanel");
    for (bool channelHasEmail : {true, false}) {
        SCOPED_TRACE(channelHasEmail);
        auto& button = OpenerButton<EmailButton>("Email");
        // Set before the first frame, because the button decides at its start whether to hide.
        button.channelHasEmail = channelHasEmail;
        engine_.Frames(1);
        EXPECT_EQ(button.Object().ActiveSelf(), channelHasEmail);
        if (channelHasEmail) {
            Tap("Email");
            EXPECT_TRUE(log_.Contains("点击用户协议按钮"));
            EXPECT_TRUE(panel.Object().ActiveSelf());
        }
        // The next round makes another element named "Email", so this one has to be gone before a
        // tap looks it up by name.
        World().Destroy(button.Object());
        engine_.Frames(1);
    }
    // A button made outside any scene shows the default, which follows the build's channel.
    EXPECT_EQ(EmailButton().channelHasEmail, Version::IsOppo() || Version::IsVivo());
}

TEST_F(ComplianceTest, TheSettingsButtonOpensItsPanelAndHidesAndShowsOnTheBus) {
    auto& panel = MakePanel<UiCanvas_SettingPanel>("SettingPanel");
    auto& button = OpenerButton<BtnSetting>("Settings");
    engine_.Frames(1);
    Send(ClientEventType::HidenSetingBtn);
    EXPECT_FALSE(button.Object().ActiveSelf());
    // The hidden button's object is inactive, yet it still hears the bus; otherwise it could not
    // come back.
    Send(ClientEventType::ShowSettingBtn);
    EXPECT_TRUE(button.Object().ActiveSelf());
    Tap("Settings");
    EXPECT_TRUE(panel.Object().ActiveSelf());
    World().Destroy(button.Object());
    engine_.Frames(1);
    Send(ClientEventType::HidenSetingBtn);  // off the bus once destroyed
}

// Runs on the SDK fixture, which supplies the bridge with the login state. The texts are static,
// so they are cleared here too.
class FirstInTextsTest : public SdkTest {
protected:
    FirstInTextsTest() { ResetTexts(); }
    ~FirstInTextsTest() override { ResetTexts(); }
};

TEST_F(FirstInTextsTest, StartUpLoadsTheChannelsTextsWhetherOrNotALoginIsAsked) {
    for (bool loggedIn : {false, true}) {
        SCOPED_TRACE(loggedIn);
        // Without this the second round could pass on the texts loaded by the first.
        ResetTexts();
        // Set before FirstIn is added, because its start-up work is done as the component is
        // added; the checks below run without a frame.
        bridge_.SetLoggedIn(loggedIn);
        engine_.World().CreateObject("FirstIn").AddComponent<FirstIn>();
        engine::Application& app = engine_->GetApplication();
        // On other channels nothing is compared, and the test shows just that start-up runs
        // through in both login states.
        if (Version::IsXiaoMi()) {
            EXPECT_EQ(PrivacyPolicyTool::PrivacyPolicyContent, app.TextResource("隐私政策_Ombrin"));
            EXPECT_EQ(PrivacyPolicyTool::PrivacyPolicyHeight, 18100);
        } else if (Version::IsOppo() || Version::IsVivo()) {
            EXPECT_EQ(PrivacyPolicyTool::UserAgreementContent,
                      app.TextResource("用户协议_Kestrane"));
            EXPECT_EQ(PrivacyPolicyTool::UserAgreementHeight, 16100);
        }
    }
}

}  // namespace
}  // namespace test
