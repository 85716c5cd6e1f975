// The policy texts shipped with the game, as the panels of the start screen show them: each fills
// the area height its channel gives it, and says what a store channel asks a policy to say.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "content/compliance_panels.h"
#include "content/dialogs.h"
#include "engine/scene/world.h"
#include "engine/ui/event_system.h"
#include "engine/ui/text.h"
#include "sdk/client_event_manager.h"
#include "sdk/privacy_policy_tool.h"
#include "tests/support/test_engine.h"

namespace {

using Corvel::ClientEventType;

// Builds the start screen's compliance layer in a headless engine and works it as a player would:
// panels are opened by client events and closed by taps on their buttons.
class ComplianceTextsTest : public ::testing::Test {
protected:
    ComplianceTextsTest() {
        // Shown and the address check look up elements through this system, so it has to exist
        // before them.
        engine_->AddSystem(std::make_unique<engine::EventSystem>(*engine_));
        content::ComplianceLayer layer;
        layer.startScreen = true;
        // The dialogs are built first because the compliance layer takes their stack as an input.
        layer.dialogs = content::BuildDialogs(engine_.World(), std::nullopt).stack;
        content::BuildComplianceLayer(engine_.World(), layer);
        engine_.Frames(1);
    }
    // Runs before engine_ itself is destroyed, since members go only after the destructor's body.
    ~ComplianceTextsTest() override { engine_->Shutdown(); }

    engine::Text& Shown(ClientEventType opens, const char* element) {
        // The event comes before the lookup, so the panel has been asked to open by the time its
        // text is searched for. The returned reference belongs to the scene.
        Corvel::EventManager::Instance().DispatchClientEvent(opens);
        engine::SceneObject* found =
            engine_->GetSystem<engine::EventSystem>()->FindElement(element);
        EXPECT_NE(found, nullptr) << element;
        return *found->GetComponent<engine::Text>();
    }

    // A tap takes two frames: the first carries the press on the named element, the second the
    // pointer's release.
    void Tap(const char* name) {
        engine::FrameInput press;
        press.taps.push_back(name);
        engine_.Frame(press);
        engine::FrameInput release;
        release.events.push_back({engine::InputEvent::Type::PointerUp, std::nullopt});
        engine_.Frame(release);
    }

    test::TestEngine engine_;
};

TEST_F(ComplianceTextsTest, EachTextFillsItsChannelsAreaAndCoversWhatAStoreAsksFor) {
    struct Case {
        const char* publisher;
        void (*load)(const engine::Application&, engine::Log&);
        const char* company;
        const char* mail;
        const char* channelSdk;
    };
    const Case cases[] = {
        {"Ombrin", &PrivacyPolicyTool::LoadOmbrinContent, "欧姆林网络科技有限公司",
         "service@ombrin-games.com", "小米"},
        {"Kestrane", &PrivacyPolicyTool::LoadKestraneContent, "凯斯特兰互动娱乐有限公司",
         "kefu@kestrane-games.com", "OPPO"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.publisher);
        // Loaded before the panels are opened, so that the texts read below are this publisher's;
        // the second round replaces what the first one loaded.
        c.load(engine_->GetApplication(), engine_->GetLog());
        struct Panel {
            ClientEventType opens;
            const char* element;
            const char* close;
            int height;
            // Both panels fill all five places. A shorter list would leave null pointers at the
            // end, which the search below cannot take.
            const char* mustSay[5];
        };
        const Panel panels[] = {
            {ClientEventType::OpenPrivacyPolicyPanel,
             "UserContent_PrivacyPolicy",
             "CloseButton_PrivacyPolicy",
             PrivacyPolicyTool::PrivacyPolicyHeight,
             {"SDK", "广告", "未成年", "权限", "删除"}},
            {ClientEventType::OpenUserAgreementPanel,
             "UserContent_UserAgreement",
             "CloseButton_UserAgreement",
             PrivacyPolicyTool::UserAgreementHeight,
             {"实名", "防沉迷", "宝石", "广告", "知识产权"}},
        };
        for (const Panel& p : panels) {
            SCOPED_TRACE(p.element);
            engine::Text& text = Shown(p.opens, p.element);
            const std::string& said = text.GetText();
            // The height the text would need, which may differ from the area it has. For an area
            // of 1000, anything from 850 to 1000 passes: more would be cut off, less would leave
            // blank space to scroll through.
            const float needed = text.PreferredHeight();
            EXPECT_LE(needed, static_cast<float>(p.height)) << "every line in the area";
            EXPECT_GE(needed, 0.85f * static_cast<float>(p.height)) << "no long empty tail";
            for (const char* word : p.mustSay) {
                EXPECT_NE(said.find(word), std::string::npos) << word;
            }
            EXPECT_NE(said.find(c.company), std::string::npos);
            EXPECT_NE(said.find(c.mail), std::string::npos) << "how to reach the publisher";
            EXPECT_NE(said.find(c.channelSdk), std::string::npos);
            // Closes this panel before the next one is opened, so that each is checked on its own.
            Tap(p.close);
        }
    }
    // The contact panel of the Oppo and Vivo builds gives the address their texts give.
    Corvel::EventManager::Instance().DispatchClientEvent(ClientEventType::OpenEmailPanel);
    // No texts are loaded after the loop, so those of the second publisher in the table are still
    // in place, and its mail address is the one expected here.
    auto* address = engine_->GetSystem<engine::EventSystem>()->FindElement("EmailPanelAddress");
    ASSERT_NE(address, nullptr);
    EXPECT_NE(address->GetComponent<engine::Text>()->GetText().find("kefu@kestrane-games.com"),
              std::string::npos);
}

}  // namespace
