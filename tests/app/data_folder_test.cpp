// The real game on a data folder it can't have: one already in use by another game, or with a
// store it can't open.

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>

#include "tests/support/run_game.h"
#include "tests/support/test_engine.h"

// Handed to posix_spawn so that the game inherits the test's environment.
extern char** environ;

namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

/// True while the process holds a flock lock (as /proc/locks lists them).
bool HoldsFlock(pid_t pid) {
    std::ifstream locks("/proc/locks");
    std::string line;
    // The spaces make the whole number match: process 12 is not found in a line about process 123.
    const std::string owner = " " + std::to_string(pid) + " ";
    while (std::getline(locks, line)) {
        // Locks taken through fcntl are listed as POSIX, not FLOCK, so they don't count here.
        if (line.find("FLOCK") != std::string::npos && line.find(owner) != std::string::npos) {
            return true;
        }
    }
    return false;
}

/// Starts a long headless game in the background, its output thrown away.
pid_t StartGame(const fs::path& dataDir, const fs::path& settings) {
    // These strings stay in locals because argv holds bare pointers into them until posix_spawn
    // has returned.
    const std::string binary = MOTOFLIP_BINARY;
    const std::string dir = dataDir.string();
    const std::string settingsFile = settings.string();
    const char* argv[] = {binary.c_str(), "--headless",         "--frames",
                          "100000000",    "--data-dir",         dir.c_str(),
                          "--settings",   settingsFile.c_str(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    int error = posix_spawn(&pid, binary.c_str(), &actions, nullptr, const_cast<char* const*>(argv),
                            environ);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawn returns its error number rather than setting errno. The -1 fails the caller's
    // ASSERT_GT, so kill is never called with it.
    return error == 0 ? pid : -1;
}

TEST(DataFolderTest, OneGameAtATimeAndAKilledGameLeavesNoLock) {
    test::TempDir dir;
    const fs::path settings = dir.Path() / "settings.toml";
    // The call to flush makes this an expression; `std::ofstream(settings);` alone would be read
    // as declaring a variable. The empty file is needed because a missing settings file stops the
    // game.
    std::ofstream(settings).flush();
    const std::string args = "--headless --frames 1 --settings " + settings.string() +
                             " --data-dir " + dir.Path().string();
    pid_t first = StartGame(dir.Path(), settings);
    ASSERT_GT(first, 0);
    // Waits for the first game to stand (a generous bound keeps a broken build from hanging).
    for (int tries = 0; !HoldsFlock(first); ++tries) {
        int status = 0;
        // With WNOHANG, 0 means the child is still running. A game that ended early returns its
        // pid and fails the test at once instead of using up the whole wait.
        ASSERT_EQ(waitpid(first, &status, WNOHANG), 0) << "the first game ended early";
        // 6000 tries of 10 ms are at least 60 s. FAIL returns from the test, so the game is killed
        // and reaped first.
        if (tries == 6000) {
            kill(first, SIGKILL);
            waitpid(first, &status, 0);
            FAIL() << "the first game never locked its data folder";
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }

    test::RunResult second = test::RunGame(args);
    EXPECT_NE(second.status, 0);
    EXPECT_THAT(second.out, HasSubstr("another game is running on the data folder \"" +
                                      dir.Path().string() + "\""));
    // The end-of-run report holds the "frames" key, so its absence shows that no run was
    // completed.
    EXPECT_EQ(second.out.find("\"frames\""), std::string::npos) << "the second game ran";

    // The store stays readable for the prefs commands while the game runs.
    test::RunResult dump = test::RunGame("prefs dump --data-dir " + dir.Path().string());
    EXPECT_EQ(dump.status, 0) << dump.out;

    // SIGKILL can't be caught, so the game gets no chance to clean up; the lock has to go with the
    // process.
    kill(first, SIGKILL);
    int status = 0;
    // Waiting until the process is gone matters: started sooner, the next game could still meet
    // the old lock.
    ASSERT_EQ(waitpid(first, &status, 0), first);
    test::RunResult after = test::RunGame(args);
    EXPECT_EQ(after.status, 0) << after.out;
}

TEST(DataFolderTest, AStoreThatCantBeOpenedStopsTheGameAndThePrefsCommands) {
    test::TempDir dir;
    const fs::path store = dir.Path() / "prefs.sqlite3";
    // A folder takes the place of the store's file. The entry inside it shows at the end of each
    // pass that nothing was deleted or replaced.
    fs::create_directories(store / "kept");
    std::ofstream(dir.Path() / "settings.toml").flush();
    const std::string folder = " --data-dir " + dir.Path().string();
    // Covers the game itself, a command that reads the store and one that writes to it.
    for (const std::string& args :
         {"--headless --frames 1 --settings " + (dir.Path() / "settings.toml").string() + folder,
          "prefs dump" + folder, "prefs set GEMS int 5" + folder}) {
        SCOPED_TRACE(args);
        test::RunResult run = test::RunGame(args);
        EXPECT_NE(run.status, 0);
        EXPECT_THAT(run.out, HasSubstr("Cannot open the preference store \"" + store.string()));
        EXPECT_THAT(run.out, HasSubstr("is a folder"));
        EXPECT_EQ(run.out.find("\"frames\""), std::string::npos) << "the game ran";
        EXPECT_TRUE(fs::exists(store / "kept"));
    }
}

}  // namespace
