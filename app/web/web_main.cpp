// The game in a web page (the emscripten build's entry point). The page passes its address's
// `arg` parameters as the command line (for example `?arg=--autopilot&arg=--race-seconds&arg=30`);
// the data folder is the browser's lasting storage, loaded before the engine starts. Then the
// browser calls one frame per animation frame. The page reads the run's state and the frame times
// through the exported functions at the end.

#include <SDL.h>
#include <emscripten.h>

#include <algorithm>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/command_line.h"
#include "app/host_systems.h"
#include "content/game_setup.h"
#include "engine/app/engine.h"
#include "engine/app/settings.h"
#include "engine/platform/sdl_window.h"
#include "engine/platform/web_storage.h"
#include "riding/autopilot.h"

namespace {

constexpr const char* kDataFolder = "/data";
/// Where the page's packaged data puts the content.
constexpr const char* kContentFolder = "/content";
/// Packaged beside the page when the build was given one (scripts/web.sh).
constexpr const char* kSettingsFile = "/settings.toml";
/// Frame times kept for the page: the last few minutes at 60 frames a second.
constexpr std::size_t kFrameTimesKept = 20000;

// Shows the page's error panel (its heading is the page's own) with the detail, and stops.
// JavaScript, which clang-format would mangle.
// clang-format off
EM_JS(void, motoflip_page_fail, (const char* detail), {
    if (Module.motoflipFail) {
        Module.motoflipFail(UTF8ToString(detail));
    }
});
EM_JS(void, motoflip_page_started, (), {
    if (Module.motoflipStarted) {
        Module.motoflipStarted();
    }
});
EM_JS(void, motoflip_page_ended, (), {
    if (Module.motoflipEnded) {
        Module.motoflipEnded();
    }
});
// clang-format on

struct Game {
    app::CommandLine commandLine;
    engine::Settings settings;
    engine::WebStorage storage{kDataFolder};
    std::optional<Autopilot> autopilot;
    std::unique_ptr<engine::SdlWindow> window;  // outlives the engine: textures live on it
    std::unique_ptr<engine::Engine> engine;
    std::unique_ptr<content::GameSetup> setup;
    std::vector<double> frameMs;     // time spent in each frame
    std::vector<double> intervalMs;  // from one frame's start to the next
    double lastStart = 0.0;
    std::string report;  // what motoflip_report last returned
};

std::unique_ptr<Game> g_game;

void Fail(const std::string& detail) {
    std::cerr << "motoflip: " << detail << "\n";
    emscripten_cancel_main_loop();
    motoflip_page_fail(detail.c_str());
}

void Start(Game& game) {
    engine::SdlWindow::Options window;
    window.hostPaced = true;
    game.window = std::make_unique<engine::SdlWindow>(window);
    engine::EngineOptions options;
    options.seed =
        game.commandLine.seed.value_or(static_cast<std::uint64_t>(emscripten_get_now() * 1000.0));
    options.dataDir = kDataFolder;
    options.contentDir = kContentFolder;
    game.engine = std::make_unique<engine::Engine>(options);
    app::AddHostSystems(*game.engine, game.window.get(), {});
    game.setup = std::make_unique<content::GameSetup>(*game.engine, game.settings);
    motoflip_page_started();
}

void Frame() {
    Game& game = *g_game;
    try {
        if (!game.engine) {
            switch (game.storage.Poll()) {
                case engine::WebStorage::State::Loading:
                    return;
                case engine::WebStorage::State::Failed:
                    Fail("cannot open the preference store in " + game.storage.Folder().string() +
                         ": " + game.storage.Error());
                    return;
                case engine::WebStorage::State::Ready:
                    Start(game);
                    return;
            }
        }
        const double start = emscripten_get_now();
        engine::FrameInput input = game.window->NextFrame();
        if (game.autopilot) {
            double realDelta = input.realDelta;
            input = game.autopilot->Next(*game.engine);
            input.realDelta = realDelta;
        }
        game.engine->RunFrame(input);
        game.window->Present();
        if (auto error = game.storage.SaveChanges()) {
            game.engine->GetLog().Error(*error);
        }
        if (game.frameMs.size() < kFrameTimesKept) {
            game.frameMs.push_back(emscripten_get_now() - start);
            if (game.lastStart > 0.0) {
                game.intervalMs.push_back(start - game.lastStart);
            }
        }
        game.lastStart = start;
        if (game.engine->GetApplication().QuitRequested()) {
            emscripten_cancel_main_loop();
            game.engine->Shutdown();
            game.setup.reset();
            game.storage.SaveChanges();
            motoflip_page_ended();
        }
    } catch (const std::exception& e) {
        Fail(e.what());
    }
}

std::string TimesJson(const std::vector<double>& times) {
    std::string out = "[";
    for (std::size_t i = 0; i < times.size(); ++i) {
        out += (i ? "," : "") + std::to_string(times[i]);
    }
    return out + "]";
}

}  // namespace

extern "C" {

/// The run's state as the headless end-of-run JSON gives it (null before the game started).
EMSCRIPTEN_KEEPALIVE const char* motoflip_report() {
    g_game->report = g_game->engine ? g_game->engine->Report().dump() : "null";
    return g_game->report.c_str();
}

/// {"frame": [...], "interval": [...]} in milliseconds since the last call, which starts anew.
EMSCRIPTEN_KEEPALIVE const char* motoflip_frame_times() {
    Game& game = *g_game;
    game.report = "{\"frame\":" + TimesJson(game.frameMs) +
                  ",\"interval\":" + TimesJson(game.intervalMs) + "}";
    game.frameMs.clear();
    game.intervalMs.clear();
    game.lastStart = 0.0;
    return game.report.c_str();
}

/// Where the named UI element's centre is on the page, {"x": .., "y": ..} in CSS pixels, or null
/// when it is not shown: for tests that touch the screen where a player would.
EMSCRIPTEN_KEEPALIVE const char* motoflip_locate(const char* name) {
    Game& game = *g_game;
    std::optional<engine::Vec2> at = game.engine ? game.engine->LocateTap(name) : std::nullopt;
    if (!at) {
        return "null";
    }
    int cssWidth = 1, cssHeight = 1;
    SDL_GetWindowSize(game.window->Window(), &cssWidth, &cssHeight);
    const engine::Letterbox& box = game.window->Box();
    const engine::Vec2 pixels = box.ToPixels(*at);
    const float perPixel = static_cast<float>(cssWidth) / static_cast<float>(box.windowWidth);
    game.report = nlohmann::json{{"x", pixels.x * perPixel}, {"y", pixels.y * perPixel}}.dump();
    return game.report.c_str();
}

}  // extern "C"

int main(int argc, char** argv) {
    g_game = std::make_unique<Game>();
    try {
        g_game->commandLine =
            app::ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
        g_game->settings = engine::Settings::Load(kSettingsFile);
    } catch (const std::exception& e) {
        Fail(e.what());
        return 1;
    }
    if (g_game->commandLine.autopilot) {
        Autopilot::Options options;
        options.raceSeconds = g_game->commandLine.raceSeconds.value_or(0.0);
        g_game->autopilot.emplace(options);
    }
    // Returns at once; the browser calls Frame on every animation frame from now on.
    emscripten_set_main_loop(Frame, 0, false);
    return 0;
}
