/*
 * Checks how listeners are registered with an EventManager, removed from it and called by it. The
 * fixture works on the shared default manager and empties it before and after each test. Pieces
 * bound as listeners append "name:argument" to one journal, so comparing the journal shows both
 * who was called and in what order. A refused registration raises no exception, so the tests count
 * error lines in a log capture that is set up before the first registration. The last test leaves
 * the fixture aside and looks at how managers are found by name.
 */
#include <gtest/gtest.h>

#include <any>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/event_manager.h"
#include "diagnostics/log.h"
#include "tests/support/test_engine.h"

namespace {

// A road piece stand-in: records its calls in a journal shared by the test.
struct Piece {
    std::string name;
    std::vector<std::string>* journal;
    // Runs after the journal entry is written, so a piece that throws or changes registrations
    // from here has already been recorded. It is empty by default, and calling an empty
    // std::function would throw, hence the check in Recolour.
    std::function<void(Piece&)> whenCalled;

    void Recolour(const std::any& param) {
        // The cast needs the argument to be exactly an int; dispatching a long or a string here
        // would throw std::bad_any_cast.
        journal->push_back(name + ":" + std::to_string(std::any_cast<int>(param)));
        if (whenCalled) {
            whenCalled(*this);
        }
    }
    // Has the same signature as Recolour, so a delegate can be made that differs from Listener()
    // in the method alone.
    void Other(const std::any&) {}
    // Makes a new delegate on every call. The tests depend on delegates comparing by object and
    // method: a later call yields a value that finds, removes or duplicates what an earlier call
    // registered.
    EventHandlerDelegate Listener() { return EventHandlerDelegate::Bind<&Piece::Recolour>(*this); }
};

class EventManagerTest : public ::testing::Test {
protected:
    // The default manager outlives the fixture, so leftovers from another test would change the
    // counts here. Clearing again in the destructor keeps delegates bound to this fixture's pieces
    // from staying registered once the pieces are gone.
    EventManagerTest() { events_.Destory(); }
    ~EventManagerTest() override { events_.Destory(); }

    int DuplicateErrors() const {
        int count = 0;
        for (const engine::LogLine& line : capture_.Lines()) {
            // The comparison adds 1 for a line that matches in both kind and full text, so other
            // errors don't disturb the count.
            count += line.kind == engine::LogKind::Error && line.message == "CSEvent重复侦听";
        }
        return count;
    }

    // Must stay ahead of binding_ and capture_, which are built from its log; members are
    // destroyed in reverse order, so the engine also outlives both.
    test::TestEngine engine_;
    Utility::Log::Binding binding_ = Utility::Log::Bind(engine_->GetLog());
    test::LogCapture capture_{engine_->GetLog()};
    EventManager& events_ = EventManager::Instance();
    std::vector<std::string> journal_;
    Piece a_{"A", &journal_, {}};
    Piece b_{"B", &journal_, {}};
    Piece c_{"C", &journal_, {}};
};

TEST_F(EventManagerTest, DelegatesAreEqualBySameObjectAndMethod) {
    EXPECT_EQ(a_.Listener(), a_.Listener());
    EXPECT_EQ(std::hash<EventHandlerDelegate>{}(a_.Listener()),
              std::hash<EventHandlerDelegate>{}(a_.Listener()));
    EXPECT_NE(a_.Listener(), b_.Listener());
    EXPECT_NE(a_.Listener(), EventHandlerDelegate::Bind<&Piece::Other>(a_));
}

TEST_F(EventManagerTest, ListenersAreCalledInRegistrationOrderWithTheArgument) {
    for (Piece* p : {&a_, &b_, &c_}) {
        events_.AddEventListener(kThemeEvent, p->Listener());
    }
    events_.DispatchEvent(kThemeEvent, 4);
    // Dispatching a name without listeners does nothing; a stray call would show up as an extra
    // entry ending in ":1".
    events_.DispatchEvent("Nobody", 1);
    EXPECT_EQ(journal_, (std::vector<std::string>{"A:4", "B:4", "C:4"}));
}

TEST_F(EventManagerTest, SecondRegistrationUnderAnyNameIsRefusedWithOneError) {
    events_.AddEventListener(kThemeEvent, a_.Listener());
    events_.AddEventListener(kThemeEvent, a_.Listener());
    EXPECT_EQ(DuplicateErrors(), 1);
    // A listener can be registered once in the whole manager, not once per name. The refused call
    // must not leave "Other" behind as a name with no listeners.
    events_.AddEventListener("Other", a_.Listener());
    EXPECT_EQ(DuplicateErrors(), 2);
    EXPECT_FALSE(events_.HasEventListener("Other"));
    events_.DispatchEvent(kThemeEvent, 1);
    EXPECT_EQ(journal_, std::vector<std::string>{"A:1"});
}

TEST_F(EventManagerTest, ChangesDuringADispatchApplyFromTheNextOne) {
    // During the first dispatch B takes itself out and puts C in. That round still runs as it
    // stood at the start, A, B, D, so D is not skipped and C is not called. The second round has
    // A, D, C, with C last because it was added last.
    b_.whenCalled = [this](Piece& self) {
        events_.RemoveEventListener(kThemeEvent, self.Listener());
        events_.AddEventListener(kThemeEvent, c_.Listener());
    };
    events_.AddEventListener(kThemeEvent, a_.Listener());
    events_.AddEventListener(kThemeEvent, b_.Listener());
    Piece d{"D", &journal_, {}};
    events_.AddEventListener(kThemeEvent, d.Listener());
    events_.DispatchEvent(kThemeEvent, 1);
    events_.DispatchEvent(kThemeEvent, 2);
    EXPECT_EQ(journal_, (std::vector<std::string>{"A:1", "B:1", "D:1", "A:2", "D:2", "C:2"}));
}

TEST_F(EventManagerTest, RemovingTheLastListenerRemovesTheNameAndAllowsANewRegistration) {
    events_.AddEventListener(kThemeEvent, a_.Listener());
    events_.RemoveEventListener(kThemeEvent, a_.Listener());
    EXPECT_FALSE(events_.HasEventListener(kThemeEvent));
    // The lookup by listener has to forget the delegate as well as the lookup by name, or the
    // registration under "Other" below would be refused as a duplicate.
    EXPECT_FALSE(events_.HasEventListener(a_.Listener()));
    events_.AddEventListener("Other", a_.Listener());
    EXPECT_EQ(DuplicateErrors(), 0);
    EXPECT_TRUE(events_.HasEventListener("Other"));
}

TEST_F(EventManagerTest, RemovingUnderAnotherNameLeavesTheRegistrationWhole) {
    events_.AddEventListener(kThemeEvent, a_.Listener());
    events_.AddEventListener("Other", b_.Listener());
    // Neither call matches both the name and the listener of a registration, so nothing may be
    // removed. The refused third registration of A and its single journal entry confirm that
    // afterwards.
    events_.RemoveEventListener("Other", a_.Listener());
    events_.RemoveEventListener("Never", a_.Listener());
    EXPECT_TRUE(events_.HasEventListener(a_.Listener()));
    events_.AddEventListener(kThemeEvent, a_.Listener());
    events_.DispatchEvent(kThemeEvent, 1);
    EXPECT_EQ(journal_, std::vector<std::string>{"A:1"});
    EXPECT_EQ(DuplicateErrors(), 1);
}

TEST_F(EventManagerTest, EmptyNamesAreIgnored) {
    events_.AddEventListener("", a_.Listener());
    EXPECT_FALSE(events_.HasEventListener(a_.Listener()));
    EXPECT_FALSE(events_.HasEventListener(""));
    events_.AddEventListener(kThemeEvent, a_.Listener());
    events_.RemoveEventListener("", a_.Listener());
    events_.DispatchEvent("", 1);
    EXPECT_TRUE(events_.HasEventListener(a_.Listener()));
    EXPECT_TRUE(journal_.empty());
}

TEST_F(EventManagerTest, AThrowingListenerEndsTheDispatch) {
    a_.whenCalled = [](Piece&) { throw std::runtime_error("broken piece"); };
    events_.AddEventListener(kThemeEvent, a_.Listener());
    events_.AddEventListener(kThemeEvent, b_.Listener());
    // The exception reaches the caller of DispatchEvent, and B, next in order, is not called.
    // "A:1" is there because Recolour writes before it runs whenCalled.
    EXPECT_THROW(events_.DispatchEvent(kThemeEvent, 1), std::runtime_error);
    EXPECT_EQ(journal_, std::vector<std::string>{"A:1"});
}

TEST_F(EventManagerTest, DestoryDropsEveryRegistration) {
    events_.AddEventListener(kThemeEvent, a_.Listener());
    events_.AddEventListener("Other", b_.Listener());
    events_.Destory();
    EXPECT_FALSE(events_.HasEventListener(kThemeEvent));
    EXPECT_FALSE(events_.HasEventListener("Other"));
    events_.AddEventListener(kThemeEvent, a_.Listener());
    events_.AddEventListener("Other", b_.Listener());
    EXPECT_EQ(DuplicateErrors(), 0);
    // Destory empties the manager without replacing it, so references such as events_ stay usable.
    EXPECT_EQ(&EventManager::Instance(), &events_);
}

// A name always leads to the same manager and different names to different ones; no name,
// "Default" and Instance() all lead to the default one.
TEST(EventManagerRegistryTest, DispatchersAreKeptByName) {
    EventManager& byDefault = EventManager::Instance();
    EXPECT_EQ(&EventManager::Get(), &byDefault);
    EXPECT_EQ(&EventManager::Get("Default"), &byDefault);
    EventManager& empty = EventManager::Get("");
    EXPECT_NE(&empty, &byDefault);
    EXPECT_EQ(&EventManager::Get(""), &empty);
    EXPECT_NE(&EventManager::Get("Shop"), &empty);
    EXPECT_EQ(&EventManager::Get("Shop"), &EventManager::Get("Shop"));
}

}  // namespace
