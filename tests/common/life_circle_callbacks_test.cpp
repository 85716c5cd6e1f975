/*
 * Checks an ordered list of callbacks that can be added to from several threads, and the record of
 * which host is currently running. Callbacks pair an object with a method, and invoking the event
 * calls them in order of registration.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <thread>

#include "common/life_circle_callbacks.h"

namespace {

struct Listener {
    std::vector<std::string>* journal;
    std::string name;
    void Tick() { journal->push_back(name + ".Tick"); }
    void Tock() { journal->push_back(name + ".Tock"); }
};

TEST(LifeCircleEventTest, CallsInOrderAndRemovesTheLastEqualRegistration) {
    std::vector<std::string> journal;
    Listener a{&journal, "a"}, b{&journal, "b"};
    LifeCircleEvent event;
    event.Add(LifeCircleCallback::Of(&a, &Listener::Tick));
    event.Add(LifeCircleCallback::Of(&b, &Listener::Tick));
    event.Add(LifeCircleCallback::Of(&a, &Listener::Tick));
    event.Add(LifeCircleCallback::Of(&a, &Listener::Tock));
    event.Remove(LifeCircleCallback::Of(&a, &Listener::Tick));  // the third registration
    event.Remove(LifeCircleCallback::Of(&b, &Listener::Tock));  // never registered: no change
    event.Invoke();
    // Taking out the last equal entry leaves the first a.Tick ahead of b.Tick; taking out the
    // first would give b.Tick, a.Tick, a.Tock.
    EXPECT_EQ(journal, (std::vector<std::string>{"a.Tick", "b.Tick", "a.Tock"}));
}

TEST(LifeCircleEventTest, ConcurrentRegistrationsAreNotLost) {
    std::vector<std::string> journal;
    std::vector<Listener> listeners(8, Listener{&journal, "x"});
    LifeCircleEvent event;
    std::vector<std::thread> threads;
    threads.reserve(listeners.size());
    for (auto& l : listeners) {
        threads.emplace_back([&event, &l] {
            for (int i = 0; i < 200; ++i) {
                // Equal registrations are kept, so 8 threads adding 200 each must give 1600 calls;
                // a lost update would lower the total.
                event.Add(LifeCircleCallback::Of(&l, &Listener::Tick));
            }
        });
    }
    for (auto& t : threads) {
        t.join();
    }
    // Invoked after the joins because Tick appends to a plain vector that has no lock.
    event.Invoke();
    EXPECT_EQ(journal.size(), 8u * 200u);
}

struct Host final : LifeCircleHost {
    // The test compares host addresses alone, so any request for the engine is an error.
    engine::Engine& HostEngine() override { throw std::logic_error("no engine in this test"); }
};

TEST(LifeCircleHostTest, RunningIsTheLatestHostUntilItIsDestroyed) {
    EXPECT_EQ(LifeCircleHost::Running(), nullptr);
    auto first = std::make_unique<Host>();
    EXPECT_EQ(LifeCircleHost::Running(), first.get());
    {
        Host second;  // a new game scene made before the old one is gone
        EXPECT_EQ(LifeCircleHost::Running(), &second);
        // A host may clear Running() when destroyed only if it is still the current one; here
        // second has already taken over.
        first.reset();  // the old scene's host goes: the new one stays
        EXPECT_EQ(LifeCircleHost::Running(), &second);
    }
    EXPECT_EQ(LifeCircleHost::Running(), nullptr);  // nothing left to attach to, nothing dangling
}

}  // namespace
