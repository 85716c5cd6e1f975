// A session played in a window is recorded and replayed headless: the replay is the same run.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "tests/support/run_game.h"
#include "tests/support/test_engine.h"

namespace {

/// The last line of the output: the end-of-run report.
nlohmann::json Report(const test::RunResult& r) {
    auto end = r.out.find_last_not_of('\n');
    auto start = r.out.rfind('\n', end);
    return nlohmann::json::parse(r.out.substr(start == std::string::npos ? 0 : start + 1));
}

TEST(WindowReplayTest, ARecordedWindowSessionReplaysHeadlessToTheSameEnd) {
    if (!std::getenv("DISPLAY")) {
        GTEST_SKIP() << "no display (the tests run under xvfb-run)";
    }
    test::TempDir dir;
    // The player's inputs: to the menu, the back key's exit dialog cancelled, a race that
    // collects gems, mostly until the rider crashes. The window runs at its own frame times, so
    // the first press waits until the channel's banner has come (two seconds into the run, some
    // 120 paced frames): a banner arriving between a press and its release lifts the button
    // from under the pointer, and the press clicks nothing.
    std::ofstream(dir.Path() / "inputs.txt") << "0 seed 12\n"
                                                "180 tap ButtonPlay\n"
                                                "230 key escape\n"
                                                "260 tap SdkExitCancel\n"
                                                "290 tap ButtonRide\n"
                                                "320 down\n"
                                                "900 up\n";
    const std::string recording = (dir.Path() / "recording.txt").string();
    auto run = [&](const std::string& name, const std::string& arguments) {
        const std::filesystem::path data = dir.Path() / name;
        EXPECT_EQ(test::RunGame("prefs set FIRSTLAUNCH int 1 --data-dir " + data.string()).status,
                  0);
        const bool headless = arguments.find("--headless") != std::string::npos;
        test::RunResult r = test::RunGame(arguments + " --frames 960 --data-dir " + data.string() +
                                              " --settings " + test::EmptySettings(dir.Path()),
                                          headless ? "" : test::WindowRunEnvironment());
        EXPECT_EQ(r.status, 0) << r.out;
        return r;
    };
    const test::RunResult windowRun = run(
        "window", "--script " + (dir.Path() / "inputs.txt").string() + " --record " + recording);
    const nlohmann::json window = Report(windowRun);
    EXPECT_EQ(window["frames"], 960) << "the cancelled exit dialog did not end the run";
    // The race was ridden: at the usual pace the rider has crashed by the end; a loaded machine
    // gives the window longer frames, and the same presses may still be riding, or may have
    // crashed before the first gem.
    EXPECT_TRUE(window["state"] == "DEAD" || window["state"] == "GAME") << window["state"];
    EXPECT_GT(window["SCORE"].get<int>(), 0) << "the race was not ridden; the window's log:\n"
                                             << windowRun.out;
    EXPECT_EQ(Report(run("headless", "--headless --script " + recording)), window);
}

}  // namespace
