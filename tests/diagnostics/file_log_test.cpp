// The file log itself is made once per process, so this program has one test: a creation that
// fails, then one that works, fed by the engine log from the main thread and eight others.

#include "diagnostics/file_log.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <thread>

#include "engine/scene/world.h"
#include "game/game_controller.h"
#include "tests/support/test_engine.h"

namespace Utility {
namespace {

using ::testing::HasSubstr;

std::vector<std::string> Lines(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

// Returns only after all workers are joined, so every line has been handed to the log by then.
void LogFromThreads(engine::Log& log, int threads, int lines) {
    std::vector<std::thread> workers;
    workers.reserve(threads);
    for (int t = 0; t < threads; ++t) {
        workers.emplace_back([&log, t, lines] {
            for (int n = 0; n < lines; ++n) {
                log.Info("worker " + std::to_string(t) + " " + std::to_string(n));
            }
        });
    }
    for (std::thread& worker : workers) {
        worker.join();
    }
}

TEST(FileLogTest, CopiesEveryEngineLineOnceAndAFailedStartLeavesNothingBehind) {
    constexpr int kThreads = 8;
    constexpr int kLines = 2000;
    test::TestEngine game;
    const std::filesystem::path dataDir = game.DataDir();
    std::ofstream(dataDir / "Log") << "a file where the folder belongs";
    // Its quit list is the one the file log registers on, so the test can look into it and later
    // set it off.
    auto& controller = game.World().CreateObject("GameController").AddComponent<GameController>();
    engine::Log& log = game->GetLog();

    try {
        FileLog::GetInstance();
        FAIL() << "the file log started on a blocked folder";
    } catch (const std::exception& e) {
        EXPECT_THAT(e.what(), HasSubstr(dataDir.string()));
    }
    EXPECT_EQ(FileLog::Instance(), nullptr);
    EXPECT_TRUE(controller.onApplicationQuit.Empty());
    log.Info("nobody listens");  // a handler left behind would run on a freed file log
    LogFromThreads(log, 2, 10);

    // With the blocking file gone, the same call now succeeds, and a further call gives back the
    // same object.
    std::filesystem::remove(dataDir / "Log");
    FileLog& fileLog = FileLog::GetInstance();
    EXPECT_EQ(&FileLog::GetInstance(), &fileLog);
    EXPECT_THAT(fileLog.FilePath(), HasSubstr(dataDir.string() + "//Log/Q"));

    // The workers get a thread of their own to be started from, so that the main thread logs at
    // the same time as they do.
    std::thread workers([&] { LogFromThreads(log, kThreads, kLines); });
    for (int n = 0; n < kLines; ++n) {
        log.Write(engine::LogKind::Warning, "main " + std::to_string(n));
    }
    // Joined before the dotted blocks are logged, so that no worker line can fall among them and
    // the end of the file has a fixed order.
    workers.join();
    log.Write(engine::LogKind::Exception, "thrown", "");
    log.Write(engine::LogKind::Assert, "asserted", "at the check");
    log.Write(engine::LogKind::Error, "last before quit", "trace");
    controller.OnApplicationQuit();  // the game's quit list closes the file at once
    // Must not reach the file: it would be one element too many in the tail compared below.
    log.Info("after quit");

    const std::vector<std::string> lines = Lines(fileLog.FilePath());
    std::vector<int> next(kThreads, 0);
    int mainNext = 0;
    std::size_t i = 0;
    // Reads up to the first dotted line, which opens the block of the exception. Before it, each
    // line must be either the next one of its worker or the next of the main thread.
    for (; i < lines.size() && lines[i] != "............"; ++i) {
        int t = -1, n = -1;
        if (std::sscanf(lines[i].c_str(), "worker %d %d", &t, &n) == 2) {
            ASSERT_TRUE(t >= 0 && t < kThreads) << lines[i];
            ASSERT_EQ(n, next[t]) << "worker " << t << " out of order, lost or repeated";
            ++next[t];
        } else {
            ASSERT_EQ(lines[i], "main " + std::to_string(mainNext)) << "main line lost or repeated";
            ++mainNext;
        }
    }
    // Lines lost at the end of a sequence pass the loop unnoticed, so the final counts are checked
    // too: 2000 from the main thread and from each worker.
    EXPECT_EQ(mainNext, kLines);
    EXPECT_EQ(next, std::vector<int>(kThreads, kLines));
    const std::vector<std::string> tail(lines.begin() + static_cast<std::ptrdiff_t>(i),
                                        lines.end());
    // Exceptions are framed like errors, with a blank line for the empty trace, while the
    // assertion is its message alone although it was given a trace.
    EXPECT_THAT(tail, ::testing::ElementsAre("............", "thrown", "", "..............",
                                             "asserted", "............", "last before quit",
                                             "trace", ".............."));
}

}  // namespace
}  // namespace Utility
