// The command line switches the diagnostics on in a real headless run.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "tests/support/run_game.h"
#include "tests/support/test_engine.h"

namespace {

using ::testing::HasSubstr;

using test::RunGame;
using test::RunResult;

// Without a Log folder the list is empty; iterating over a missing folder would throw instead.
std::vector<std::filesystem::path> LogFiles(const std::filesystem::path& dataDir) {
    std::vector<std::filesystem::path> files;
    if (std::filesystem::is_directory(dataDir / "Log")) {
        for (const auto& entry : std::filesystem::directory_iterator(dataDir / "Log")) {
            files.push_back(entry.path());
        }
    }
    return files;
}

/// A short run that leaves the start screen for the game.
std::string Arguments(const test::TempDir& dir, const std::string& switches) {
    // The temporary stream closes at the end of the statement, so the script is complete on disk
    // before the game starts.
    std::ofstream(dir.Path() / "script.txt") << "5 tap ButtonPlay\n";
    return "--headless --frames 60 --seed 3 --data-dir " + dir.Path().string() + " --settings " +
           test::EmptySettings(dir.Path()) + " --script " + (dir.Path() / "script.txt").string() +
           " " + switches;
}

TEST(DiagnosticsRunTest, FileLogAndConsoleStartFromTheCommandLine) {
    test::TempDir dir;
    const RunResult run = RunGame(Arguments(dir, "--file-log --console"));
    ASSERT_EQ(run.status, 0) << run.out;
    EXPECT_THAT(run.out, ::testing::Not(HasSubstr("not started")));
    const std::vector<std::filesystem::path> files = LogFiles(dir.Path());
    // Stops the test here unless there is exactly one file, as files[0] is read next.
    ASSERT_EQ(files.size(), 1u);
    EXPECT_THAT(files[0].filename().string(), ::testing::MatchesRegex("Q[0-9]+\\.log"));
    std::stringstream text;
    text << std::ifstream(files[0]).rdbuf();
    // The log's own opening message must reach both the file and the console output, where it
    // carries the [info] prefix.
    EXPECT_THAT(text.str(), HasSubstr("file log: writing to "));
    EXPECT_THAT(run.out,
                HasSubstr("[info] file log: writing to " + dir.Path().string() + "//Log/Q"));

    // A run without the switches, in a folder of its own, shows that the log file comes from the
    // switch and not from each run.
    test::TempDir plain;
    const RunResult without = RunGame(Arguments(plain, ""));
    ASSERT_EQ(without.status, 0) << without.out;
    EXPECT_TRUE(LogFiles(plain.Path()).empty());
}

TEST(DiagnosticsRunTest, AFileLogThatCannotStartIsReportedAndTheGameRuns) {
    test::TempDir dir;
    // A regular file with the folder's name keeps the folder from being created.
    std::ofstream(dir.Path() / "Log") << "a file where the folder belongs";
    const RunResult run = RunGame(Arguments(dir, "--file-log"));
    ASSERT_EQ(run.status, 0) << run.out;
    EXPECT_THAT(run.out, HasSubstr("[error] file log: not started: "));
    // Status 0 alone would not show how far the run got; the reported count shows that it went
    // through all 60 frames.
    EXPECT_THAT(run.out, HasSubstr("\"frames\":60"));
}

}  // namespace
