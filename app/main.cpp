// build/motoflip: the game in a window, a headless run for tests and replays, or a tool command.

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/command_line.h"
#include "app/content_location.h"
#include "app/host_systems.h"
#include "app/prefs_command.h"
#include "app/settings_file.h"
#include "content/game_setup.h"
#include "content/icons.h"
#include "engine/app/engine.h"
#include "engine/app/settings.h"
#include "engine/input/input_script.h"
#include "engine/platform/sdl_window.h"
#include "engine/platform/system_paths.h"
#include "engine/prefs/data_folder.h"
#include "engine/prefs/preference_store.h"
#include "game/race_invariants.h"
#include "riding/autopilot.h"

namespace {

// The frame time handed to the script player in headless runs, whatever the real speed: 60 frames
// make one second of play.
constexpr double kHeadlessFrameTime = 1.0 / 60.0;
constexpr int kWindowIconSide = 64;

// Filled in by main and then used by whichever run function is chosen. The player and the
// autopilot are never both set, because the parser refuses --script with --autopilot.
struct RunSetup {
    app::CommandLine commandLine;
    engine::Settings settings;
    std::optional<engine::ScriptPlayer> player;
    std::optional<Autopilot> autopilot;
    std::int64_t lastScriptFrame = -1;
    std::uint64_t seed = 0;
};

// Runs a counted number of frames without a window, then prints the report as one line of JSON.
// The status is 1 if a requested screenshot is missing, even though the report is still printed.
int RunHeadless(engine::Engine& engine, RunSetup& setup) {
    const auto& cl = setup.commandLine;
    app::AddHostSystems(engine, nullptr, cl.screenshots);
    if (cl.checkInvariants) {
        RaceInvariants::Install(engine);
    }
    content::GameSetup game(engine, setup.settings, {cl.fileLog, cl.console});
    // An explicit --frames wins over the script's length. Frames count from 0, so a script whose
    // last frame is 99 gives 100 frames. Without a script the sum is 0, but main has already
    // refused a headless run with neither option.
    std::int64_t frames = cl.frames ? *cl.frames : setup.lastScriptFrame + 1;
    for (std::int64_t frame = 0; frame < frames; ++frame) {
        engine::FrameInput input;
        if (setup.autopilot) {
            input = setup.autopilot->Next(engine);
        } else if (setup.player) {
            input = setup.player->Next(frame, kHeadlessFrameTime);
        }
        engine.RunFrame(input);
        // Tested after the frame, so the frame in which the game asks to quit is completed.
        if (engine.GetApplication().QuitRequested()) {
            break;
        }
    }
    // The report and the screenshot check read from the engine, so both are done before it shuts
    // down. The problems go to the error stream, which keeps them out of the JSON.
    nlohmann::json report = engine.Report();
    const bool screenshotsWritten = app::ReportScreenshotProblems(engine, std::cerr);
    engine.Shutdown();
    std::cout << report.dump() << std::endl;
    return screenshotsWritten ? 0 : 1;
}

// Runs until the game asks to quit or the --frames limit is reached. The report, the screenshot
// check and the shutdown follow in that order, and the recording is written last.
int RunWindow(engine::Engine& engine, engine::SdlWindow& window, RunSetup& setup) {
    app::AddHostSystems(engine, &window, setup.commandLine.screenshots);
    if (setup.commandLine.checkInvariants) {
        RaceInvariants::Install(engine);
    }
    content::GameSetup game(engine, setup.settings,
                            {setup.commandLine.fileLog, setup.commandLine.console});
    std::optional<engine::InputRecorder> recorder;
    if (setup.commandLine.record) {
        // The script starts out with this run's seed, which main takes up again on replay unless
        // --seed is given.
        recorder.emplace(setup.seed);
    }
    const auto& frames = setup.commandLine.frames;
    for (std::int64_t frame = 0; !engine.GetApplication().QuitRequested(); ++frame) {
        // Tested before the window is asked for input, so --frames 0 ends without running a frame.
        if (frames && frame >= *frames) {
            break;
        }
        engine::FrameInput input = window.NextFrame();
        if (setup.autopilot) {
            // The autopilot's input replaces the window's as a whole. The measured frame time is
            // put back so that the game keeps to the real clock, and the quit flag so that the
            // window can still be closed.
            bool quit = input.quit;
            double realDelta = input.realDelta;
            input = setup.autopilot->Next(engine);
            input.realDelta = realDelta;
            input.quit = input.quit || quit;
        } else if (setup.player && frame <= setup.lastScriptFrame + 1) {
            // Replaying: the recording decides the input and the frame times; closing the
            // window still ends the run. The frame after the last carries the release of a tap
            // or key there, as it does headless.
            bool quit = input.quit;
            // With a last script frame of 99, frames 0 to 100 come from the player; from frame 101
            // on, the window's own input reaches the game.
            input = setup.player->Next(frame, input.realDelta);
            input.quit = input.quit || quit;
        }
        if (recorder) {
            // Recorded after any replacement above, so the script holds what the engine receives,
            // including the autopilot's moves or a replayed input.
            recorder->Record(frame, input);
        }
        engine.RunFrame(input);
        window.Present();
    }
    // A run of a set length reports its end as a headless run does.
    std::optional<nlohmann::json> report;
    if (frames) {
        report = engine.Report();
    }
    const bool screenshotsWritten = app::ReportScreenshotProblems(engine, std::cerr);
    engine.Shutdown();
    if (report) {
        std::cout << report->dump() << std::endl;
    }
    if (recorder) {
        std::FILE* out = std::fopen(setup.commandLine.record->c_str(), "wb");
        std::string text = recorder->Script().Serialize();
        // The null test comes first, so fwrite is not called without an open file. A short write
        // counts as a failure too, and its status 1 is returned whatever the screenshots did.
        if (!out || std::fwrite(text.data(), 1, text.size(), out) != text.size()) {
            std::cerr << "motoflip: cannot write the recording to " << *setup.commandLine.record
                      << "\n";
            if (out) {
                std::fclose(out);
            }
            return 1;
        }
        std::fclose(out);
    }
    return screenshotsWritten ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    RunSetup setup;
    try {
        setup.commandLine = app::ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const app::UsageError& e) {
        std::cerr << "motoflip: " << e.what() << "\n" << app::UsageText();
        // Status 2 stands for a run refused during setup, 1 for one that failed later.
        return 2;
    }
    const app::CommandLine& cl = setup.commandLine;
    if (cl.help) {
        app::WriteHelp(std::cout);
        return 0;
    }
    if (cl.version) {
        std::cout << app::VersionText();
        return 0;
    }
    const std::filesystem::path dataDir = cl.dataDir ? *cl.dataDir : app::DefaultDataDir();
    if (!cl.command.empty()) {
        // Drops the leading "prefs", which the parser has made sure of. The tool command returns
        // before content, settings and the data folder's game lock are dealt with, so it needs
        // none of them.
        std::vector<std::string> words(cl.command.begin() + 1, cl.command.end());
        return app::RunPrefsCommand(words, dataDir, std::cout, std::cerr);
    }
    if (cl.headless && !cl.frames && !cl.script) {
        std::cerr << "motoflip: --headless needs --frames N or --script FILE\n";
        return 2;
    }

    // What the user named is loaded before the data folder is locked or a window opens, so a wrong
    // path or script ends the run early.
    std::filesystem::path contentDir;
    try {
        contentDir = app::FindContentDir(cl.contentDir, engine::ProgramDir());
        setup.settings = app::LoadSettings(cl, std::cerr);
        if (cl.script) {
            engine::InputScript script = engine::InputScript::Load(*cl.script);
            setup.lastScriptFrame = script.LastFrame();
            // The seed given with --seed goes before the script's, and the script's before the
            // clock.
            if (!cl.seed && script.Seed()) {
                setup.seed = *script.Seed();
            }
            setup.player.emplace(std::move(script));
        }
    } catch (const std::exception& e) {
        std::cerr << "motoflip: " << e.what() << "\n";
        return 2;
    }
    if (cl.autopilot) {
        Autopilot::Options options;
        // The parser demands a positive number, so 0.0 can't be mistaken for a value the user
        // gave.
        options.raceSeconds = cl.raceSeconds.value_or(0.0);
        options.shops = !cl.noShopping;
        setup.autopilot.emplace(options);
    }
    if (cl.seed) {
        setup.seed = *cl.seed;
    } else if (!setup.seed) {
        setup.seed =
            static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
    }

    try {
        // Held until the game has closed its store; a second game on the folder stops here.
        std::optional<engine::DataFolderLock> lock = engine::DataFolderLock::TryAcquire(dataDir);
        if (!lock) {
            std::cerr << "motoflip: another game is running on the data folder \""
                      << dataDir.string() << "\"; only one game at a time can use a data folder\n";
            return 1;
        }
        // The window outlives the engine: systems free their textures on its renderer.
        std::optional<engine::SdlWindow> window;
        if (!cl.headless) {
            window.emplace(app::WindowOptions(setup.settings));
            window->SetIcon(content::icons::AppIconPicture(kWindowIconSide));
        }
        engine::EngineOptions options;
        options.headless = cl.headless;
        options.seed = setup.seed;
        options.dataDir = dataDir;
        options.contentDir = contentDir;
        // Declared after the lock and the window, so on return or on an exception it is destroyed
        // before both.
        engine::Engine engine(options);
        // The window is set exactly when the run isn't headless, so it alone selects the loop.
        return window ? RunWindow(engine, *window, setup) : RunHeadless(engine, setup);
    } catch (const std::exception& e) {
        std::cerr << "motoflip: " << e.what() << "\n";
        return 1;
    }
}
