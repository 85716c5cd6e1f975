/*
 * Checks how log lines reach two kinds of listener. Threaded listeners are called on the thread
 * that logs, so they lock what they share; main-thread listeners get lines from other threads only
 * when the queue is delivered. A subscription object keeps a listener attached, and resetting it
 * must be possible from another thread or from inside a listener.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "engine/log/log.h"

namespace {

TEST(LogTest, MainThreadListenersGetOtherThreadsLinesAtDelivery) {
    engine::Log log;
    log.SetEchoToStderr(false);
    std::vector<std::string> main, threaded;
    std::mutex threadedMutex;
    auto a = log.OnLineMainThread([&](const engine::LogLine& l) { main.push_back(l.message); });
    auto b = log.OnLineThreaded([&](const engine::LogLine& l) {
        std::lock_guard lock(threadedMutex);
        threaded.push_back(l.message);
    });
    log.Info("main");
    std::thread([&] {
        for (int i = 0; i < 100; ++i) {
            log.Warning("worker");
        }
    }).join();
    EXPECT_EQ(main, std::vector<std::string>{"main"});
    // One line from the main thread and 100 from the worker. The worker's 100 are still queued for
    // the main-thread listener, which has seen a single line.
    EXPECT_EQ(threaded.size(), 101u);
    log.DeliverQueued();
    EXPECT_EQ(main.size(), 101u);
}

TEST(LogTest, EndingAThreadedSubscriptionWaitsForTheCallAnotherThreadIsIn) {
    engine::Log log;
    log.SetEchoToStderr(false);
    std::atomic<bool> entered = false;
    std::atomic<bool> finished = false;
    engine::LogSubscription subscription = log.OnLineThreaded([&](const engine::LogLine&) {
        entered = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        finished = true;
    });
    std::thread other([&] { log.Info("from another thread"); });
    // Waits until the listener is running, so that Reset meets a call in progress. If Reset came
    // first, the listener might never run and finished would stay false.
    while (!entered) {
        std::this_thread::yield();
    }
    subscription.Reset();
    EXPECT_TRUE(finished) << "what the listener captures may go once its subscription ended";
    other.join();
    log.Info("after");
    EXPECT_TRUE(finished);
}

TEST(LogTest, ListenersMayUnsubscribeThemselvesAndOthersAndKindsHaveNames) {
    engine::Log log;
    log.SetEchoToStderr(false);
    int calls = 0;
    // Declared before the listener is attached, because the lambda refers to it and resets it from
    // within its own call.
    engine::LogSubscription self;
    self = log.OnLineMainThread([&](const engine::LogLine&) {
        ++calls;
        self.Reset();
    });
    // A listener ending another's subscription: that one hears no more, not even this line.
    int laterCalls = 0;
    engine::LogSubscription later;
    engine::LogSubscription ender =
        log.OnLineMainThread([&](const engine::LogLine&) { later.Reset(); });
    later = log.OnLineMainThread([&](const engine::LogLine&) { ++laterCalls; });
    log.Error("one");
    log.Error("two");
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(laterCalls, 0);
    EXPECT_EQ(engine::LogKindName(engine::LogKind::Exception), "exception");
}

}  // namespace
