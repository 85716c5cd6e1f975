// The whole game, headless, playing itself: the cost of a frame, and an hour of play to show
// that live objects and memory stay flat after the first minute.

#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

#include "engine/scene/world.h"
#include "riding/autopilot.h"
#include "tests/flows/game_flow.h"
#include "tests/support/test_engine.h"

namespace {

constexpr int kFramesPerMinute = 60 * 60;

/// Peak and current resident memory of this process, in KiB (VmHWM and VmRSS).
std::pair<double, double> MemoryKiB() {
    std::ifstream status("/proc/self/status");
    double peak = 0.0, current = 0.0;
    std::string key;
    while (status >> key) {
        if (key == "VmHWM:") {
            status >> peak;
        } else if (key == "VmRSS:") {
            status >> current;
        }
    }
    return {peak, current};
}

void BM_AutopilotFrame(benchmark::State& state) {
    test::TempDir dir;
    test::GameFlow game({dir.Path()});
    Autopilot pilot;
    for (int i = 0; i < 600; ++i) {  // into a run first
        game.Frame(pilot.Next(game.Engine()));
    }
    for (auto _ : state) {
        game.Frame(pilot.Next(game.Engine()));
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                               benchmark::Counter::kIsRate);
}
BENCHMARK(BM_AutopilotFrame)->Unit(benchmark::kMicrosecond);

void BM_AnHourOfPlay(benchmark::State& state) {
    for (auto _ : state) {
        test::TempDir dir;
        test::GameFlow game({dir.Path()});
        Autopilot pilot;
        for (int minute = 1; minute <= 60; ++minute) {
            for (int i = 0; i < kFramesPerMinute; ++i) {
                game.Frame(pilot.Next(game.Engine()));
            }
            if (minute == 1 || minute == 60) {
                auto [peak, current] = MemoryKiB();
                const std::string at = minute == 1 ? "_1min" : "_60min";
                state.counters["liveObjects" + at] = game.Engine().GetWorld().LiveObjectCount();
                state.counters["rssKiB" + at] = current;
                state.counters["peakKiB" + at] = peak;
            }
        }
    }
}
BENCHMARK(BM_AnHourOfPlay)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
