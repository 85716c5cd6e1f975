#include <gtest/gtest.h>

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
    EXPECT_EQ(threaded.size(), 101u);
    log.DeliverQueued();
    EXPECT_EQ(main.size(), 101u);
}

TEST(LogTest, ListenersMayUnsubscribeThemselvesAndKindsHaveNames) {
    engine::Log log;
    log.SetEchoToStderr(false);
    int calls = 0;
    engine::LogSubscription self;
    self = log.OnLineMainThread([&](const engine::LogLine&) {
        ++calls;
        self.Reset();
    });
    log.Error("one");
    log.Error("two");
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(engine::LogKindName(engine::LogKind::Exception), "exception");
}

}  // namespace
