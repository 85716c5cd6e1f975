// The file log against spdlog's asynchronous logger, on the same machine in one run: each writes
// the same lines (the message alone, no time stamp) from one and from eight threads into a file
// of its own, and every line is checked to be in the file afterwards.
//
//   calling thread: time a logging thread spends in its log calls, per line
//   to disk: all lines divided by the time from the first call until the last line is in the
//            file (the file log's Close, spdlog's thread pool drained and joined)
//
// Rows: the file log's writer alone (FileLogOutput::Log, what the file log adds to a line), the
// whole path through the engine log (engine::Log::Write with the file log subscribed, stderr
// muted), and spdlog 1.10 with a blocking queue of 8192 entries and one worker, once with its
// default buffered file and once flushed after every line (the file log writes each batch it
// drains at once, with no buffer in between).
//
//   build/bench/file_log_bench [--json] [lines per run] [folder]
//
// --json prints the rows as one JSON object instead of a table, for the benchmark report.

#include <spdlog/async.h>
#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/spdlog.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <exception>
#include <fstream>
#include <functional>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "common/life_circle_callbacks.h"
#include "diagnostics/file_log.h"
#include "diagnostics/file_log_output.h"
#include "engine/app/engine.h"
#include "engine/scene/world.h"
#include "game/game_controller.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

struct Result {
    double callNanosPerLine = 0;  // mean over the logging threads
    double linesPerSecond = 0;
    bool complete = false;
};

/// The text of line `n` of thread `t`: about 70 bytes, like a game log line.
std::string LineText(int t, int n) {
    return "worker " + std::to_string(t) + " line " + std::to_string(n) +
           ": the bike lands a double flip and collects a gem";
}

/// Runs `threads` threads that each log `lines` lines through `log`, then `finish` (which must
/// return once every line is in the file).
Result Run(int threads, int lines, const std::function<void(int, const std::string&)>& log,
           const std::function<void()>& finish) {
    // The texts are made before the clock starts: only the logging is timed.
    std::vector<std::vector<std::string>> texts(threads);
    for (int t = 0; t < threads; ++t) {
        for (int n = 0; n < lines; ++n) {
            texts[t].push_back(LineText(t, n));
        }
    }
    std::atomic<bool> go{false};
    std::vector<double> callSeconds(threads);
    std::vector<std::thread> workers;
    workers.reserve(threads);
    for (int t = 0; t < threads; ++t) {
        workers.emplace_back([&, t] {
            while (!go.load()) {
            }
            const auto start = Clock::now();
            for (const std::string& text : texts[t]) {
                log(t, text);
            }
            callSeconds[t] = std::chrono::duration<double>(Clock::now() - start).count();
        });
    }
    const auto start = Clock::now();
    go = true;
    for (std::thread& worker : workers) {
        worker.join();
    }
    finish();
    const double total = std::chrono::duration<double>(Clock::now() - start).count();
    Result result;
    double sum = 0;
    for (double s : callSeconds) {
        sum += s;
    }
    result.callNanosPerLine = sum / threads / lines * 1e9;
    result.linesPerSecond = static_cast<double>(threads) * lines / total;
    return result;
}

/// Every line of every thread is in the file exactly once, each thread's in its order.
bool Complete(const fs::path& file, int threads, int lines) {
    std::ifstream in(file);
    std::vector<int> next(threads, 0);
    int t = 0, n = 0;
    for (std::string line; std::getline(in, line);) {
        if (std::sscanf(line.c_str(), "worker %d line %d", &t, &n) != 2 || t < 0 || t >= threads ||
            n != next[t]) {
            return false;
        }
        ++next[t];
    }
    return std::all_of(next.begin(), next.end(), [&](int count) { return count == lines; });
}

Result FileLogWriter(const fs::path& dir, int threads, int lines) {
    LifeCircleEvent quit;
    Utility::FileLogOutput output(dir, quit, std::chrono::system_clock::now());
    Result result = Run(
        threads, lines,
        [&](int, const std::string& text) {
            output.Log({text, {}, Utility::FIleLogLevel::LOG});
        },
        [&] { output.Close(); });
    result.complete = Complete(output.FilePath(), threads, lines);
    return result;
}

/// The file log as the game has it: subscribed to an engine's log. It is made once per process,
/// so this row runs once, on the engine made for it.
Result FileLogThroughEngine(const fs::path& dir, int threads, int lines) {
    engine::EngineOptions options;
    options.dataDir = dir;
    options.echoLog = false;
    engine::Engine engine(options);
    auto& controller =
        engine.GetWorld().CreateObject("GameController").AddComponent<GameController>();
    Utility::FileLog& fileLog = Utility::FileLog::GetInstance();
    engine::Log& log = engine.GetLog();
    Result result = Run(
        threads, lines, [&](int, const std::string& text) { log.Info(text); },
        [&] { controller.OnApplicationQuit(); });
    result.complete = Complete(fileLog.FilePath(), threads, lines);
    return result;
}

Result Spdlog(const fs::path& dir, int threads, int lines, bool flushEveryLine) {
    const fs::path file = dir / "spdlog.log";
    auto pool = std::make_shared<spdlog::details::thread_pool>(8192, 1);
    auto sink = std::make_shared<spdlog::sinks::basic_file_sink_mt>(file.string(), true);
    auto logger = std::make_shared<spdlog::async_logger>("bench", sink, pool,
                                                         spdlog::async_overflow_policy::block);
    logger->set_pattern("%v");
    if (flushEveryLine) {
        logger->flush_on(spdlog::level::trace);
    }
    Result result = Run(
        threads, lines, [&](int, const std::string& text) { logger->info(text); },
        [&] {
            logger->flush();
            logger.reset();
            sink.reset();
            pool.reset();  // drains the queue and joins the worker
        });
    result.complete = Complete(file, threads, lines);
    return result;
}

/// Writes each row as it comes: a table line, or a member of the JSON object's "rows".
class Report {
public:
    Report(bool json, int totalLines, const fs::path& dir) : json_(json) {
        if (json_) {
            std::cout << "{\"lines\": " << totalLines << ", \"rows\": [";
            return;
        }
        std::cout << totalLines << " lines per run, files in " << dir.string() << "\n\n";
        std::cout << "| logger                                       | threads | ns/line call "
                     "| lines/s to disk | all kept |\n"
                  << "|---|---:|---:|---:|---|\n";
    }
    ~Report() {
        if (json_) {
            std::cout << "]}" << std::endl;
        }
    }
    Report(const Report&) = delete;
    Report& operator=(const Report&) = delete;

    /// `id` names the row in the JSON output.
    void Row(const std::string& id, const std::string& name, int threads, const Result& r) {
        if (json_) {
            nlohmann::json row = {{"id", id},
                                  {"name", name},
                                  {"threads", threads},
                                  {"nsPerLineCall", r.callNanosPerLine},
                                  {"linesPerSecond", r.linesPerSecond},
                                  {"allKept", r.complete}};
            std::cout << (rows_++ ? ", " : "") << row.dump() << std::flush;
            return;
        }
        char row[256];
        std::snprintf(row, sizeof row, "| %-44s | %7d | %12.0f | %14.0f | %-8s |", name.c_str(),
                      threads, r.callNanosPerLine, r.linesPerSecond, r.complete ? "yes" : "NO");
        std::cout << row << std::endl;
    }

private:
    bool json_;
    int rows_ = 0;
};

int Main(std::vector<std::string> args) {
    const bool json = !args.empty() && args.front() == "--json";
    if (json) {
        args.erase(args.begin());
    }
    const int totalLines = !args.empty() ? std::stoi(args[0]) : 1'000'000;
    const fs::path base = args.size() > 1 ? fs::path(args[1]) : fs::temp_directory_path();
    const fs::path dir = base / ("motoflip-file-log-bench-" + std::to_string(::getpid()));
    fs::create_directories(dir);

    int run = 0;
    auto fresh = [&] {
        fs::path d = dir / std::to_string(run++);
        fs::create_directories(d);
        return d;
    };
    {
        Report report(json, totalLines, dir);
        for (int threads : {1, 8}) {
            const int lines = totalLines / threads;
            report.Row("file_log", "file log (FileLogOutput, a write per batch)", threads,
                       FileLogWriter(fresh(), threads, lines));
            report.Row("spdlog_flushed", "spdlog async, flushed per line", threads,
                       Spdlog(fresh(), threads, lines, true));
            report.Row("spdlog_buffered", "spdlog async, buffered (default)", threads,
                       Spdlog(fresh(), threads, lines, false));
        }
        report.Row("file_log_engine", "file log through the engine log", 8,
                   FileLogThroughEngine(fresh(), 8, totalLines / 8));
    }
    fs::remove_all(dir);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        return Main(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const std::exception& e) {
        std::cerr << "file_log_bench: " << e.what() << "\n";
        return 1;
    }
}
