#include <gtest/gtest.h>

#include "engine/scene/world.h"
#include "tests/support/test_engine.h"

namespace {

using engine::Behaviour;
using engine::NextFixedStep;
using engine::NextFrame;
using engine::Routine;
using engine::WaitRealSeconds;
using engine::WaitSeconds;
using engine::WaitUntil;

struct Host : Behaviour {
    std::vector<std::string> journal;
    Host() {
        ExposeMethod("Ping", [this] { journal.push_back("Ping"); });
        ExposeMethod("Pong", [this] { journal.push_back("Pong"); });
    }
};

// One awaitable type per routine: clang 14 crashes at -O2 splitting a coroutine whose branches
// await different types.
template <typename Wait>
Routine Waiter(std::vector<std::string>& journal, Wait wait) {
    journal.push_back("begin");
    co_await wait;
    journal.push_back("end");
}

TEST(TimeTest, TimeScaleZeroFreezesScaledRoutinesButNotRealTimeOnes) {
    for (bool realTime : {false, true}) {
        test::TestEngine engine;
        auto& host = engine.World().CreateObject("host").AddComponent<Host>();
        engine->GetTime().SetTimeScale(0.0f);
        host.StartRoutine(realTime ? Waiter(host.journal, WaitRealSeconds{0.5})
                                   : Waiter(host.journal, WaitSeconds{0.5}));
        engine.Frames(60);  // one real second
        std::vector<std::string> expected{"begin"};
        if (realTime) {
            expected.push_back("end");
        }
        EXPECT_EQ(host.journal, expected) << (realTime ? "real time" : "scaled time");
        EXPECT_DOUBLE_EQ(engine->GetTime().TimeSinceStart(), 0.0);
        EXPECT_NEAR(engine->GetTime().RealTimeSinceStart(), 1.0, 1e-9);
    }
}

TEST(TimeTest, FixedStepsFollowScaledTime) {
    test::TestEngine engine;
    struct Counter : Behaviour {
        int steps = 0;
        void FixedUpdate() override { ++steps; }
    };
    auto& counter = engine.World().CreateObject("c").AddComponent<Counter>();
    engine->GetTime().SetTimeScale(2.0f);
    engine.Frames(60);
    EXPECT_EQ(counter.steps, 100);
    engine->GetTime().SetTimeScale(0.5f);
    engine.Frames(60);
    EXPECT_EQ(counter.steps, 125);
    engine->GetTime().SetTimeScale(0.0f);
    engine.Frames(60);
    EXPECT_EQ(counter.steps, 125);
}

TEST(TimeTest, ScheduledCallsRunByNameInScaledTime) {
    test::TestEngine engine;
    auto& host = engine.World().CreateObject("host").AddComponent<Host>();
    engine.Frames(1);
    host.Invoke("Pong", 0.2f);
    host.Invoke("Ping", 0.1f);
    EXPECT_TRUE(host.IsInvoking("Ping"));

    test::LogCapture log(engine->GetLog());
    host.Invoke("Missing", 0.0f);
    EXPECT_TRUE(log.Contains("has no method named \"Missing\""));

    engine.Frames(5);  // 0.083 s
    EXPECT_TRUE(host.journal.empty());
    engine.Frames(1);  // 0.1 s
    EXPECT_EQ(host.journal, std::vector<std::string>{"Ping"});
    engine.Frames(6);
    EXPECT_EQ(host.journal, (std::vector<std::string>{"Ping", "Pong"}));

    host.Invoke("Ping", 0.1f);
    host.CancelInvoke("Ping");
    engine.Frames(20);
    EXPECT_EQ(host.journal.size(), 2u);
}

Routine Forever(int& ticks) {
    for (;;) {
        ++ticks;
        co_await NextFrame{};
    }
}

TEST(TimeTest, RoutinesEndWithTheirOwner) {
    test::TestEngine engine;
    auto& world = engine.World();
    auto& object = world.CreateObject("host");
    auto& host = object.AddComponent<Host>();
    int ticks = 0;
    host.StartRoutine(Forever(ticks));
    host.Invoke("Ping", 1.0f);
    engine.Frames(3);
    EXPECT_EQ(ticks, 3);
    EXPECT_EQ(engine->GetScheduler().RoutineCount(), 1);

    world.Destroy(object);
    engine.Frames(1);  // still ticks in the frame of the request
    EXPECT_EQ(ticks, 4);
    engine.Frames(100);
    EXPECT_EQ(ticks, 4);
    EXPECT_EQ(engine->GetScheduler().RoutineCount(), 0);
}

TEST(TimeTest, DeactivationStopsRoutinesAndStopByHandleWorks) {
    test::TestEngine engine;
    auto& object = engine.World().CreateObject("host");
    auto& host = object.AddComponent<Host>();
    int a = 0, b = 0;
    auto first = host.StartRoutine(Forever(a));
    host.StartRoutine(Forever(b));
    engine.Frames(2);
    host.StopRoutine(first);
    engine.Frames(2);
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 4);
    object.SetActive(false);
    engine.Frames(2);
    EXPECT_EQ(b, 4);
}

Routine Sequence(std::vector<std::string>& journal, const bool& flag) {
    co_await NextFixedStep{};
    journal.push_back("fixed");
    co_await WaitUntil{[&flag] { return flag; }};
    journal.push_back("flag");
    throw std::runtime_error("boom");
}

TEST(TimeTest, FixedStepConditionAndFailingRoutines) {
    test::TestEngine engine;
    auto& host = engine.World().CreateObject("host").AddComponent<Host>();
    bool flag = false;
    test::LogCapture log(engine->GetLog());
    host.StartRoutine(Sequence(host.journal, flag));
    engine.Frames(3);
    EXPECT_EQ(host.journal, std::vector<std::string>{"fixed"});
    flag = true;
    engine.Frames(1);
    EXPECT_EQ(host.journal, (std::vector<std::string>{"fixed", "flag"}));
    EXPECT_TRUE(log.Contains("routine failed: boom"));
    EXPECT_EQ(engine->GetScheduler().RoutineCount(), 0);
}

TEST(TimeTest, RandomIsSeededAndInRange) {
    engine::Random a(42), b(42), c(43);
    bool differs = false;
    for (int i = 0; i < 1000; ++i) {
        int x = a.Range(0, 7);
        EXPECT_EQ(x, b.Range(0, 7));
        EXPECT_GE(x, 0);
        EXPECT_LT(x, 7);
        differs = differs || x != c.Range(0, 7);
    }
    EXPECT_TRUE(differs);
    EXPECT_EQ(a.Range(5, 5), 5);
    EXPECT_EQ(a.Range(5, 2), 5);
}

}  // namespace
