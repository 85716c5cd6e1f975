/*
 * Drives one log output at a time through its life: it is made from a data folder, a quit list and
 * a start time, takes entries from one or more threads, and is closed directly or by the quit
 * list. A writer thread puts queued entries into the file, so tests mostly read the file only
 * after Close, which returns once the queue is written. The start time is passed in, which makes
 * the file names predictable.
 */
#include "diagnostics/file_log_output.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ctime>
#include <fstream>
#include <sstream>
#include <thread>

#include "common/life_circle_callbacks.h"
#include "tests/support/test_engine.h"

namespace Utility {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// tm counts years from 1900 and months from 0. With tm_isdst at -1, mktime works out daylight
// saving itself, so the local hour stays the one given.
std::chrono::system_clock::time_point LocalTime(int year, int month, int day, int hour, int minute,
                                                int second) {
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    t.tm_isdst = -1;
    return std::chrono::system_clock::from_time_t(std::mktime(&t));
}

// Binary mode keeps the bytes as written, which the check for a byte-order mark needs.
std::string Contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Blank lines inside the file are kept, but the final newline does not add an empty entry.
std::vector<std::string> Lines(const std::string& path) {
    std::vector<std::string> lines;
    std::istringstream in(Contents(path));
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

const auto kStart = LocalTime(2019, 3, 5, 9, 7, 2);

struct FileLogOutputTest : ::testing::Test {
    test::TempDir dir;
    LifeCircleEvent onQuit;  // outlives every output of a test
};

TEST_F(FileLogOutputTest, FileIsNamedAfterTheStartInTheLogFolder) {
    // The parts are joined without leading zeros: 2019, 3, 5, 9, 7, 2 becomes 201935972.
    EXPECT_EQ(FileLogOutput::FileName(kStart), "Q201935972");
    EXPECT_EQ(FileLogOutput::FileName(LocalTime(2021, 12, 31, 23, 59, 58)), "Q20211231235958");
    EXPECT_EQ(FileLogOutput::FileName(LocalTime(2020, 1, 1, 0, 0, 0)), "Q202011000");
    FileLogOutput output(dir.Path(), onQuit, kStart);
    EXPECT_EQ(output.FilePath(), dir.Path().string() + "//Log/Q201935972.log");
    EXPECT_TRUE(std::filesystem::is_regular_file(dir.Path() / "Log" / "Q201935972.log"));
}

TEST_F(FileLogOutputTest, ErrorLinesAreDottedBlocksAndOthersTheirMessageAlone) {
    FileLogOutput output(dir.Path(), onQuit, kStart);
    output.Log({"plain", "ignored trace", FIleLogLevel::LOG});
    output.Log({"careful", "", FIleLogLevel::WARNING});
    output.Log({"asserted", "at main()", FIleLogLevel::ASSERT});
    output.Log({"broken", "", FIleLogLevel::ERROR});
    output.Log({"two\nlines", "frame 1\nframe 2", FIleLogLevel::ERROR});
    output.Log({"错误", "", FIleLogLevel::LOG});
    output.Close();
    // Only ERROR entries get the dotted frame and their trace; the ASSERT entry loses its trace.
    // An empty trace still leaves a blank line, as after "broken".
    EXPECT_THAT(Lines(output.FilePath()),
                ElementsAre("plain", "careful", "asserted", "............", "broken", "",
                            "..............", "............", "two", "lines", "frame 1", "frame 2",
                            "..............", "错误"));
    EXPECT_EQ(Contents(output.FilePath()).substr(0, 5), "plain") << "a byte-order mark";
}

TEST_F(FileLogOutputTest, ASecondStartInTheSameSecondReplacesTheFile) {
    std::string path;
    {
        FileLogOutput first(dir.Path(), onQuit, kStart);
        first.Log({"first start", "", FIleLogLevel::LOG});
        first.Close();
        path = first.FilePath();
    }
    ASSERT_THAT(Lines(path), ElementsAre("first start"));
    LifeCircleEvent secondQuit;
    // 900 ms later is still second 2, so the name is the same.
    FileLogOutput second(dir.Path(), secondQuit, kStart + std::chrono::milliseconds(900));
    EXPECT_EQ(second.FilePath(), path);
    // Already empty before anything is logged: the old text goes when the output is made, not with
    // its first line.
    EXPECT_THAT(Lines(path), ::testing::IsEmpty());
    second.Log({"second start", "", FIleLogLevel::LOG});
    second.Close();
    EXPECT_THAT(Lines(path), ElementsAre("second start"));
}

TEST_F(FileLogOutputTest, CloseWritesEverythingQueuedFromEightThreadsInOrder) {
    constexpr int kThreads = 8;
    constexpr int kLines = 5000;
    FileLogOutput output(dir.Path(), onQuit, kStart);
    std::vector<std::thread> threads;
    threads.reserve(kThreads);
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&output, t] {
            for (int n = 0; n < kLines; ++n) {
                output.Log({std::to_string(t) + " " + std::to_string(n), "", FIleLogLevel::LOG});
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    output.Close();  // at once: most lines are still queued
    // Must be dropped: in the file it would fail the two-number parse below.
    output.Log({"after close", "", FIleLogLevel::LOG});

    // The next number expected from each thread. Threads may interleave freely, but a lost,
    // repeated or swapped line within one thread breaks its count.
    std::vector<int> next(kThreads, 0);
    int total = 0;
    for (const std::string& line : Lines(output.FilePath())) {
        int t = -1, n = -1;
        ASSERT_EQ(std::sscanf(line.c_str(), "%d %d", &t, &n), 2) << line;
        ASSERT_TRUE(t >= 0 && t < kThreads) << line;
        ASSERT_EQ(n, next[t]) << "thread " << t << " out of order or repeated";
        ++next[t];
        ++total;
    }
    // Lines missing from a thread's end cause no mismatch above; only the total of 40000 reveals
    // them.
    EXPECT_EQ(total, kThreads * kLines);
}

TEST_F(FileLogOutputTest, CloseWakesAnIdleWriterAndTheQuitListClosesToo) {
    FileLogOutput output(dir.Path(), onQuit, kStart);
    output.Log({"only line", "", FIleLogLevel::LOG});
    // The writer takes the line and goes back to waiting.
    for (int i = 0; i < 1000 && Lines(output.FilePath()).empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_FALSE(onQuit.Empty());
    onQuit.Invoke();  // the game's quit: returns once the writer is gone
    output.Log({"too late", "", FIleLogLevel::LOG});
    // A second close after the quit list's own must return and change nothing.
    output.Close();
    EXPECT_THAT(Lines(output.FilePath()), ElementsAre("only line"));

    // Here the writer is closed without ever having had a line to write.
    LifeCircleEvent unused;
    FileLogOutput silent(dir.Path() / "other", unused, kStart);
    silent.Close();
    EXPECT_THAT(Lines(silent.FilePath()), ::testing::IsEmpty());
}

TEST_F(FileLogOutputTest, AFolderThatCannotBeMadeIsNamedAndNothingIsRegistered) {
    std::ofstream(dir.Path() / "Log") << "a file where the folder belongs";
    try {
        FileLogOutput output(dir.Path(), onQuit, kStart);
        FAIL() << "no error";
    } catch (const std::filesystem::filesystem_error& e) {
        EXPECT_THAT(e.what(), HasSubstr(dir.Path().string() + "//Log"));
    }
    // The constructor threw, so no destructor will run to take a callback off the list; one left
    // there would point to an object that no longer exists.
    EXPECT_TRUE(onQuit.Empty());
}

}  // namespace
}  // namespace Utility
