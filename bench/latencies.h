#pragma once
// Per-call timings for the benchmarks that report a median and a 99th percentile besides Google
// Benchmark's mean: each call is timed on its own, and the figures go into the benchmark's
// counters (in seconds), where the console and the JSON output show them.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>
#include <vector>

namespace bench {

class Latencies {
public:
    /// Runs `call`, keeps its duration and returns it, in seconds.
    template <typename Call>
    double Time(Call&& call) {
        const auto start = std::chrono::steady_clock::now();
        call();
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        samples_.push_back(seconds);
        return seconds;
    }

    /// Keeps a duration measured otherwise (the slowest of several calls, say), in seconds.
    void Add(double seconds) { samples_.push_back(seconds); }

    /// Sets the counters `<prefix>median_s`, `<prefix>p99_s` (nearest rank) and `<prefix>max_s`.
    void Report(benchmark::State& state, const std::string& prefix = "") {
        if (samples_.empty()) {
            return;
        }
        std::sort(samples_.begin(), samples_.end());
        const std::size_t n = samples_.size();
        const double median =
            n % 2 ? samples_[n / 2] : (samples_[n / 2 - 1] + samples_[n / 2]) / 2.0;
        const auto rank = static_cast<std::size_t>(std::ceil(0.99 * static_cast<double>(n)));
        state.counters[prefix + "median_s"] = median;
        state.counters[prefix + "p99_s"] = samples_[rank - 1];
        state.counters[prefix + "max_s"] = samples_.back();
    }

private:
    std::vector<double> samples_;
};

}  // namespace bench
