/*
 * Tests the bus that passes client events to registered listeners: the order of calls, repeated
 * registration, changes made in the middle of a dispatch, and removal. Listeners write each call
 * into a shared journal, and the tests compare it with the expected sequence. The bus is a global
 * object, so the fixture releases it after each test and the next one starts with no listeners.
 */
#include <gtest/gtest.h>

#include <any>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "common/global_object_manager.h"
#include "diagnostics/log.h"
#include "sdk/client_event_manager.h"
#include "tests/support/test_engine.h"

namespace clienttest {

using Corvel::ClientEventType;

// Journals each call as name, event type and number of arguments, such as "C:OpenSettingPanel:2".
// The journal belongs to the fixture and must outlive the panel.
class Panel : public Corvel::IClientEventListener {
public:
    Panel(std::string name, std::vector<std::string>* journal)
        : name_(std::move(name)), journal_(journal) {}
    void OnClientEventHandler(ClientEventType type, std::span<const std::any> param) override {
        journal_->push_back(name_ + ":" + Corvel::ClientEventTypeName(type) + ":" +
                            std::to_string(param.size()));
        // The hook is optional, and calling an empty std::function would throw. It runs after the
        // entry is written, so the journal shows the call even if the hook changes the
        // registrations.
        if (whenCalled) {
            whenCalled(*this);
        }
    }
    std::function<void(Panel&)> whenCalled;

private:
    std::string name_;
    std::vector<std::string>* journal_;
};

// Any event other than ShowSettingBtn hides it, so it is to be registered for the show and hide
// types alone.
class SettingButton : public Corvel::IClientEventListener {
public:
    void OnClientEventHandler(ClientEventType type, std::span<const std::any>) override {
        shown = type == ClientEventType::ShowSettingBtn;
    }
    bool shown = true;
};

class ClientEventBusTest : public ::testing::Test {
protected:
    // The destructor body runs before the members are destroyed, so the bus goes while the panels
    // and the log binding still exist.
    ~ClientEventBusTest() override { Plinth::Orrery::GlobalObjectManager::Release(); }

    test::TestEngine engine_;
    // Members are initialised in the order of declaration, so the log is bound before the bus is
    // first asked for.
    Utility::Log::Binding binding_ = Utility::Log::Bind(engine_->GetLog());
    test::LogCapture capture_{engine_->GetLog()};
    Corvel::EventManager& bus_ = Corvel::EventManager::Instance();
    std::vector<std::string> journal_;
    Panel a_{"A", &journal_};
    Panel b_{"B", &journal_};
    Panel c_{"C", &journal_};
};

TEST_F(ClientEventBusTest, TheBusIsTheRecordedGlobalObject) {
    EXPECT_EQ(&Plinth::Orrery::GlobalObject<Corvel::EventManager>::Instance(), &bus_);
    const auto& recorded = Plinth::Orrery::GlobalObjectManager::GlobalObjects();
    // Exactly one entry: asking for the instance again must not record a second object.
    ASSERT_EQ(recorded.size(), 1u);
    EXPECT_EQ(recorded[0].get(), &bus_);
}

TEST_F(ClientEventBusTest, ListenersAreCalledNewestFirstWithTheArguments) {
    for (Panel* p : {&a_, &b_, &c_}) {
        bus_.RegisterClientEventListener(ClientEventType::OpenSettingPanel, *p);
    }
    // The panel is now registered for two types, yet it is called once below, as a dispatch
    // reaches the listeners of its own type. ReturnGame has none and leaves no entry.
    bus_.RegisterClientEventListener(ClientEventType::OpenEmailPanel, a_);
    const std::vector<std::any> param{1, 2};
    bus_.DispatchClientEvent(ClientEventType::OpenSettingPanel, param);
    bus_.DispatchClientEvent(ClientEventType::ReturnGame);
    EXPECT_EQ(journal_, (std::vector<std::string>{"C:OpenSettingPanel:2", "B:OpenSettingPanel:2",
                                                  "A:OpenSettingPanel:2"}));
}

TEST_F(ClientEventBusTest, ASecondRegistrationIsLoggedAndIgnored) {
    bus_.RegisterClientEventListener(ClientEventType::OpenEmailPanel, a_);
    bus_.RegisterClientEventListener(ClientEventType::OpenEmailPanel, a_);
    ASSERT_EQ(capture_.Lines().size(), 1u);
    EXPECT_EQ(capture_.Lines()[0].kind, engine::LogKind::Info);
    // The text holds the listener's qualified class name, so renaming Panel or its namespace
    // changes it.
    EXPECT_EQ(capture_.Lines()[0].message,
              "The listener(clienttest::Panel) has been registered for Client "
              "Event(OpenEmailPanel).");
    bus_.DispatchClientEvent(ClientEventType::OpenEmailPanel);
    EXPECT_EQ(journal_, std::vector<std::string>{"A:OpenEmailPanel:0"});
}

TEST_F(ClientEventBusTest, ChangesDuringADispatchApplyFromTheNextOne) {
    const auto type = ClientEventType::OpenPrivacyPolicyPanel;
    Panel late{"D", &journal_};
    // Runs in the middle of a dispatch: B takes itself off and adds D. The dispatch under way
    // still goes C, B, A; the next one goes D, C, A, with D first as the newest.
    b_.whenCalled = [&](Panel& self) {
        bus_.UnRegisterClientEventListener(type, self);
        bus_.RegisterClientEventListener(type, late);
    };
    for (Panel* p : {&a_, &b_, &c_}) {
        bus_.RegisterClientEventListener(type, *p);
    }
    bus_.DispatchClientEvent(type);
    journal_.push_back("|");
    bus_.DispatchClientEvent(type);
    EXPECT_EQ(journal_, (std::vector<std::string>{
                            "C:OpenPrivacyPolicyPanel:0", "B:OpenPrivacyPolicyPanel:0",
                            "A:OpenPrivacyPolicyPanel:0", "|", "D:OpenPrivacyPolicyPanel:0",
                            "C:OpenPrivacyPolicyPanel:0", "A:OpenPrivacyPolicyPanel:0"}));
}

TEST_F(ClientEventBusTest, UnregisteredListenersAreNoLongerCalled) {
    const auto type = ClientEventType::OpenUserAgreementPanel;
    bus_.UnRegisterClientEventListener(type, a_);  // never registered: silent
    bus_.RegisterClientEventListener(type, a_);
    // B was never registered for this type, though A is. Neither this removal nor the others write
    // a log line.
    bus_.UnRegisterClientEventListener(type, b_);
    bus_.UnRegisterClientEventListener(type, a_);
    bus_.DispatchClientEvent(type);
    EXPECT_TRUE(journal_.empty());
    EXPECT_TRUE(capture_.Lines().empty());
}

TEST_F(ClientEventBusTest, HideAndShowReachEverySettingsButton) {
    SettingButton first, second;
    // Each button is registered for both types, so a hidden one still hears the event that shows
    // it again.
    for (SettingButton* button : {&first, &second}) {
        bus_.RegisterClientEventListener(ClientEventType::HidenSetingBtn, *button);
        bus_.RegisterClientEventListener(ClientEventType::ShowSettingBtn, *button);
    }
    bus_.DispatchClientEvent(ClientEventType::HidenSetingBtn);
    EXPECT_FALSE(first.shown || second.shown);
    bus_.DispatchClientEvent(ClientEventType::ShowSettingBtn);
    EXPECT_TRUE(first.shown && second.shown);
}

TEST(ClientEventTypeTest, NamesAndNumbersAreFixed) {
    // The names must match letter for letter, in their present spelling. A value past the last one
    // is given as its number, so 7 becomes "7".
    const std::pair<int, const char*> names[] = {
        {0, "ReturnGame"},
        {1, "HidenSetingBtn"},
        {2, "ShowSettingBtn"},
        {3, "OpenPrivacyPolicyPanel"},
        {4, "OpenEmailPanel"},
        {5, "OpenSettingPanel"},
        {6, "OpenUserAgreementPanel"},
        {7, "7"},
    };
    for (const auto& [value, name] : names) {
        EXPECT_EQ(Corvel::ClientEventTypeName(static_cast<ClientEventType>(value)), name);
    }
}

}  // namespace clienttest
