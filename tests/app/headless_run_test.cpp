// Runs the real binary headless, as scripts and CI do.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "tests/support/run_game.h"
#include "tests/support/test_engine.h"

namespace {

using test::RunGame;
using test::RunResult;

/// The last line of the output: the end-of-run report.
nlohmann::json Report(const RunResult& r) {
    // Skips the trailing line breaks, then looks back for the one before the last line. For
    // "a\n{}\n", end is 3 and start is 1, so parsing begins at index 2. Output of a single line
    // has no earlier break and is parsed from 0. Empty output makes parse throw, which fails the
    // test.
    auto end = r.out.find_last_not_of('\n');
    auto start = r.out.rfind('\n', end);
    return nlohmann::json::parse(r.out.substr(start == std::string::npos ? 0 : start + 1));
}

// Both runs share a data folder, so the second starts on the store the first left behind and must
// still print the same bytes.
TEST(HeadlessRunTest, ReportsFramesAndTimesAndReplaysByteForByte) {
    test::TempDir dir;
    // Each script line is a frame number and an action. The stream is a temporary, so the file is
    // closed, and its text written out, before the game starts.
    std::ofstream(dir.Path() / "script.txt") << "0 down\n30 up\n45 pause\n50 resume\n";
    std::string args = "--headless --frames 120 --seed 7 --data-dir " + dir.Path().string() +
                       " --settings " + test::EmptySettings(dir.Path()) + " --script " +
                       (dir.Path() / "script.txt").string();
    RunResult first = RunGame(args);
    RunResult second = RunGame(args);
    ASSERT_EQ(first.status, 0) << first.out;
    EXPECT_EQ(first.out, second.out);
    nlohmann::json report = Report(first);
    EXPECT_EQ(report["frames"], 120);
    // 120 frames at 1/60 s each make 2 s; the tolerance leaves room for the rounding of a sum and
    // no more.
    EXPECT_NEAR(report["realTime"].get<double>(), 2.0, 1e-9);
    EXPECT_TRUE(report.contains("timeScale"));
    EXPECT_TRUE(report.contains("liveObjects"));
}

TEST(HeadlessRunTest, AWindowRunOfSetLengthReportsLikeAHeadlessOne) {
    if (!std::getenv("DISPLAY")) {
        GTEST_SKIP() << "no display (the tests run under xvfb-run)";
    }
    test::TempDir dir;
    {
        // A recording's frame times, so the window's clock runs as the headless one does.
        std::ofstream script(dir.Path() / "script.txt");
        // One line for each of the 60 frames run. The text reads back as the double nearest to
        // 1/60, so no frame time depends on the display.
        for (int frame = 0; frame < 60; ++frame) {
            script << frame << " dt 0.016666666666666666\n";
        }
        // Written after the lines for later frames, so this script is not in frame order.
        script << "5 tap ButtonPlay\n";
    }
    auto run = [&](const std::string& mode) {
        // An empty mode means the window run. Each mode has its own data folder, so neither run
        // starts from what the other stored.
        const std::filesystem::path data = dir.Path() / (mode.empty() ? "window" : "headless");
        RunResult r = RunGame(mode + " --frames 60 --seed 3 --data-dir " + data.string() +
                                  " --settings " + test::EmptySettings(dir.Path()) + " --script " +
                                  (dir.Path() / "script.txt").string(),
                              mode.empty() ? test::WindowRunEnvironment() : "");
        // EXPECT rather than ASSERT, because ASSERT returns without a value and this lambda has to
        // return a report.
        EXPECT_EQ(r.status, 0) << r.out;
        return Report(r);
    };
    const nlohmann::json window = run("");
    EXPECT_EQ(window["frames"], 60);
    EXPECT_EQ(window["state"], "MENU");
    // Compares the whole report, so a field that differs between the two modes fails here, even
    // one not named in the test.
    EXPECT_EQ(window, run("--headless"));
}

TEST(HeadlessRunTest, QuitEndsTheRunAndBadInputIsNamed) {
    test::TempDir dir;
    std::ofstream(dir.Path() / "quit.txt") << "9 quit\n";
    std::ofstream(dir.Path() / "bad.txt") << "0 down\n1 fly away\n";
    std::string common =
        " --data-dir " + dir.Path().string() + " --settings " + test::EmptySettings(dir.Path());

    RunResult quit =
        RunGame("--headless --frames 100 --script " + (dir.Path() / "quit.txt").string() + common);
    ASSERT_EQ(quit.status, 0) << quit.out;
    // Frames count from 0, so a quit in frame 9 ends the run after ten frames, well short of the
    // 100 asked for.
    EXPECT_EQ(Report(quit)["frames"], 10);

    RunResult bad = RunGame("--headless --script " + (dir.Path() / "bad.txt").string() + common);
    EXPECT_NE(bad.status, 0);
    // The message has to point at the script's second line and name the action's first word, not
    // the whole line.
    EXPECT_NE(bad.out.find("bad.txt:2: unknown action \"fly\""), std::string::npos) << bad.out;

    // The table header is never closed, which is a syntax error in TOML. The check stops at the
    // file name and colon, leaving the parser's own wording free.
    std::ofstream(dir.Path() / "broken.toml") << "[server\n";
    RunResult settings = RunGame("--headless --frames 1 --data-dir " + dir.Path().string() +
                                 " --settings " + (dir.Path() / "broken.toml").string());
    EXPECT_NE(settings.status, 0);
    EXPECT_NE(settings.out.find("broken.toml:"), std::string::npos) << settings.out;

    // Gives no data folder or settings, as the run is expected to stop at its arguments.
    RunResult usage = RunGame("--frames many");
    EXPECT_NE(usage.status, 0);
    EXPECT_NE(usage.out.find("--frames expects a whole number"), std::string::npos);
    // Each pair holds the arguments and the option the message must name. The first and last leave
    // out --autopilot; the middle two have it, with a length of zero and one that is no number.
    // Spelling out the first std::pair gives the list its element type.
    for (auto [args, named] : {std::pair{"--race-seconds 5", "--race-seconds"},
                               {"--autopilot --race-seconds 0", "--race-seconds"},
                               {"--autopilot --race-seconds soon", "--race-seconds"},
                               {"--no-shopping", "--no-shopping"}}) {
        RunResult race = RunGame(std::string("--headless ") + args);
        EXPECT_NE(race.status, 0) << args;
        EXPECT_NE(race.out.find(named), std::string::npos) << race.out;
    }
}

TEST(HeadlessRunTest, AContentFolderThatIsNotOneStopsTheRunBeforeTheStoreOpens) {
    test::TempDir dir;
    const std::string data = (dir.Path() / "data").string();
    RunResult bad =
        RunGame("--headless --frames 1 --content " + dir.Path().string() + " --data-dir " + data);
    // The status is in the form wait returns, so the exit code has to be taken out of it before it
    // is compared with 2.
    EXPECT_EQ(WEXITSTATUS(bad.status), 2);
    EXPECT_NE(bad.out.find("--content " + dir.Path().string() + ": not the game's content folder"),
              std::string::npos)
        << bad.out;
    // A folder made before the content check would show up here. The next run uses the same path
    // with the right content folder and succeeds.
    EXPECT_FALSE(std::filesystem::exists(data));

    // The macro has to be a string literal, since it is joined to its neighbours at compile time.
    RunResult named =
        RunGame("--headless --frames 1 --content " MOTOFLIP_CONTENT_DIR " --data-dir " + data);
    EXPECT_EQ(named.status, 0) << named.out;

    RunResult version = RunGame("--version");
    EXPECT_EQ(version.status, 0);
    EXPECT_TRUE(version.out.starts_with("motoflip ")) << version.out;
}

// Each of these was once taken in silence: read as no settings, a 1-pixel window, or a login sent
// to another port and path.
TEST(HeadlessRunTest, BadSettingsStopTheRunNamingTheFileAndTheKey) {
    test::TempDir dir;
    const std::filesystem::path folder = dir.Path() / "settings-folder";
    std::filesystem::create_directories(folder);
    struct Case {
        std::string settings;  // the file's text; "<folder>" or "<missing>" for no file
        std::string message;
    };
    // Messages that start with a colon are the part after the file's name. The heights and the
    // width lie on both sides of the allowed range. The hosts add a port with a path and query, a
    // user name, and a leading hyphen; the last two messages are checked without the rejected
    // value.
    const Case cases[] = {
        {"<missing>",
         "settings file " + (dir.Path() / "missing.toml").string() + " does not exist"},
        {"<folder>", "settings file " + folder.string() + " is not a file but a folder"},
        {"[window]\nheight = -5\n", ": window.height must be from 120 to 8192 pixels, not -5"},
        {"[window]\nheight = 0\n", ": window.height must be from 120 to 8192 pixels, not 0"},
        {"[window]\nwidth = 100000\n",
         ": window.width must be from 120 to 8192 pixels, not 100000"},
        {"[server]\nhost = \"127.0.0.1:1/other?q=\"\n",
         ": server.host must be a host name or an IP address, not \"127.0.0.1:1/other?q=\""},
        {"[server]\nhost = \"user@example.com\"\n",
         ": server.host must be a host name or an IP address"},
        {"[server]\nhost = \"-bad.example\"\n",
         ": server.host must be a host name or an IP address"},
    };
    for (const Case& c : cases) {
        // The default path is shared by the cases with text. Opening the stream truncates the
        // file, so no case sees the settings of the one before.
        std::filesystem::path file = dir.Path() / "settings.toml";
        if (c.settings == "<folder>") {
            file = folder;
        } else if (c.settings == "<missing>") {
            file = dir.Path() / "missing.toml";
        } else {
            std::ofstream(file) << c.settings;
        }
        const RunResult run = RunGame("--headless --frames 1 --data-dir " + dir.Path().string() +
                                      " --settings " + file.string());
        EXPECT_NE(run.status, 0) << c.settings;
        // A non-zero status alone could come from another failure; the message ties it to this
        // setting.
        EXPECT_NE(run.out.find(c.message), std::string::npos) << c.settings << "\n" << run.out;
    }
    // Good hosts pass: names, IPv4 and IPv6 addresses (reserved ones, which reach no one).
    for (const char* host : {"localhost", "game-server.invalid", "192.0.2.20", "::1"}) {
        std::ofstream(dir.Path() / "settings.toml") << "[server]\nhost = \"" << host << "\"\n";
        const RunResult run = RunGame("--headless --frames 1 --data-dir " + dir.Path().string() +
                                      " --settings " + (dir.Path() / "settings.toml").string());
        EXPECT_EQ(run.status, 0) << host << "\n" << run.out;
    }
}

TEST(HeadlessRunTest, UnknownSettingsAreWarnedAboutOnceEach) {
    test::TempDir dir;
    const std::filesystem::path file = dir.Path() / "settings.toml";
    // Holds a misspelt key in a known table, a known key in a misspelt table, and one correct key
    // between them that must draw no warning.
    std::ofstream(file) << "[window]\nwidthh = 600\nheight = 900\n[sever]\nhost = \"a\"\n";
    const RunResult run = RunGame("--headless --frames 1 --data-dir " + dir.Path().string() +
                                  " --settings " + file.string());
    ASSERT_EQ(run.status, 0) << run.out;
    for (const char* key : {"window.widthh", "sever.host"}) {
        const std::string warning =
            "motoflip: " + file.string() + ": unknown key \"" + key + "\" is ignored\n";
        const auto at = run.out.find(warning);
        EXPECT_NE(at, std::string::npos) << run.out;
        // Searches again from just past the first match. If there was none, npos + 1 wraps to 0
        // and the search covers the whole output again, so only the check above fails.
        EXPECT_EQ(run.out.find(warning, at + 1), std::string::npos) << "once: " << run.out;
    }
    EXPECT_EQ(run.out.find("window.height"), std::string::npos) << run.out;
}

TEST(HeadlessRunTest, AScreenshotNotWrittenFailsTheRun) {
    test::TempDir dir;
    // A plain file that the first case uses as if it were a folder, so the write fails whatever
    // rights the test runs with.
    std::ofstream(dir.Path() / "a-file").flush();
    const std::string common = " --headless --frames 5 --data-dir " + dir.Path().string() +
                               " --settings " + test::EmptySettings(dir.Path());
    struct Case {
        std::string shot;
        std::string message;
    };
    // The number after "@" is the frame to capture. The first case reaches its frame but can't
    // write; the second asks for frame 9 of a run that lasts 5.
    const Case cases[] = {
        {(dir.Path() / "a-file" / "shot.png").string() + "@2",
         "motoflip: cannot write the screenshot of frame 2 to " +
             (dir.Path() / "a-file" / "shot.png").string()},
        {(dir.Path() / "late.png").string() + "@9",
         "motoflip: no screenshot to " + (dir.Path() / "late.png").string() +
             ": the run ended after 5 frames, before frame 9"},
    };
    for (const Case& c : cases) {
        const RunResult run = RunGame("--screenshot " + c.shot + common);
        EXPECT_NE(run.status, 0) << c.shot;
        EXPECT_NE(run.out.find(c.message), std::string::npos) << run.out;
    }
    const std::filesystem::path shot = dir.Path() / "shot.png";
    // The same options with a path that can be written: this run passing shows that the failures
    // above come from the screenshots.
    const RunResult good = RunGame("--screenshot " + shot.string() + "@2" + common);
    EXPECT_EQ(good.status, 0) << good.out;
    EXPECT_TRUE(std::filesystem::is_regular_file(shot));
}

}  // namespace
