// The whole game, headless, playing itself with the autopilot: the cost of a frame, and beside it
// the physics step and the behaviours of the same world alone, both also with the best race's
// ghost riding along, and the ghost's own work in a frame; the ghost's file for three minutes
// of riding; a shop frame with and without a key that moves the focus; a frame drawn by the
// software renderer at 540 x 960; the slowest drawn frame as the shop opens, as a race follows
// a start left at once and as a race follows a crash; the start from nothing to the first frame
// that takes a tap; the gem balance's save; and an hour of play to show that live objects and
// memory stay flat after the first minute.
//
// The physics step and the behaviours' handlers run between the game's frames (the game keeps
// the world moving, the road streaming and the bike riding) as one extra fixed step and one
// extra pass of the per-frame handlers. The bike then rides with about twice its steps, which
// changes where it is, not what a step costs. The frame benchmark counts the steps a frame
// holds, so the two can be put side by side per frame.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "app/host_systems.h"
#include "bench/latencies.h"
#include "bridge/desktop_overlays.h"
#include "content/game_setup.h"
#include "engine/app/engine.h"
#include "engine/app/settings.h"
#include "engine/physics/physics_system.h"
#include "engine/prefs/preference_store.h"
#include "engine/render/render_system.h"
#include "engine/scene/world.h"
#include "engine/ui/event_system.h"
#include "game/game_controller.h"
#include "ghost/ghost_file.h"
#include "ghost/ghost_race.h"
#include "riding/autopilot.h"
#include "tests/flows/game_flow.h"
#include "tests/support/test_engine.h"

namespace {

constexpr int kFramesPerMinute = 60 * 60;
constexpr int kFramesToTheRace = 600;
constexpr int kStartFrameLimit = 600;

/// Peak and current resident memory of this process, in KiB (VmHWM and VmRSS).
std::pair<double, double> MemoryKiB() {
    std::ifstream status("/proc/self/status");
    double peak = 0.0, current = 0.0;
    std::string key;
    while (status >> key) {
        if (key == "VmHWM:") {
            status >> peak;
        } else if (key == "VmRSS:") {
            status >> current;
        }
    }
    return {peak, current};
}

/// Three minutes of riding at the game's time scale, in fixed steps.
constexpr std::size_t kThreeMinutesOfSteps = std::size_t{180} * 13 / 10 * 50;

/// The game with the autopilot at the controls, a second into a race; with `ghost`, that race
/// is the data folder's best and its ghost rides along.
class AutopilotGame {
public:
    explicit AutopilotGame(std::optional<app::OffscreenSize> drawEveryFrame = std::nullopt,
                           const ghost::GhostTrack* ghost = nullptr) {
        if (ghost) {
            ghost::WriteGhostFile(dir_.Path() / ghost::kGhostFileName, *ghost);
        }
        game_ = std::make_unique<test::GameFlow>(
            test::GameFlow::Options{.dataDir = dir_.Path(), .drawEveryFrame = drawEveryFrame});
        using State = GameController::GameState;
        for (int i = 0; i < kFramesToTheRace && GameController::gameState != State::GAME; ++i) {
            Frames(1);
        }
        Frames(60);
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            game_->Frame(pilot_.Next(game_->Engine()));
        }
    }
    /// What the autopilot's finger does in the next frame (it stands in for the player, so the
    /// frame benchmarks take it outside their timing).
    engine::FrameInput NextInput() { return pilot_.Next(game_->Engine()); }
    void Frame(const engine::FrameInput& input) { game_->Frame(input); }
    engine::Engine& Engine() { return game_->Engine(); }

private:
    test::TempDir dir_;
    std::unique_ptr<test::GameFlow> game_;
    Autopilot pilot_;
};

/// Three minutes of the autopilot's riding as the ghost records it, race after race: the
/// bike's pose after every fixed step of riding.
const ghost::GhostTrack& ThreeMinutesOfRiding() {
    static const ghost::GhostTrack track = [] {
        ghost::GhostTrack riding;
        AutopilotGame game;
        const GhostRace& recorder = *GameController::Instance->Ghost;
        std::size_t taken = 0;  // of the race being recorded
        while (riding.poses.size() < kThreeMinutesOfSteps) {
            game.Frames(1);
            const auto& poses = recorder.Recording().poses;
            taken = std::min(taken, poses.size());  // a new race began
            riding.poses.insert(riding.poses.end(),
                                poses.begin() + static_cast<std::ptrdiff_t>(taken), poses.end());
            taken = poses.size();
        }
        riding.poses.resize(kThreeMinutesOfSteps);
        return riding;
    }();
    return track;
}

void MeasureAutopilotFrame(benchmark::State& state, const ghost::GhostTrack* ghost) {
    AutopilotGame game(std::nullopt, ghost);
    const double fixedTimeBefore = game.Engine().GetTime().FixedTime();
    bench::Latencies frames;
    for (auto _ : state) {
        const engine::FrameInput input = game.NextInput();
        state.SetIterationTime(frames.Time([&] { game.Frame(input); }));
    }
    frames.Report(state);
    const double steps =
        (game.Engine().GetTime().FixedTime() - fixedTimeBefore) / engine::Time::kFixedDeltaTime;
    state.counters["fixedStepsPerFrame"] = steps / static_cast<double>(state.iterations());
    state.counters["liveObjects"] = game.Engine().GetWorld().LiveObjectCount();
}
void BM_AutopilotFrame(benchmark::State& state) {
    MeasureAutopilotFrame(state, nullptr);
}
void BM_AutopilotFrameWithGhost(benchmark::State& state) {
    MeasureAutopilotFrame(state, &ThreeMinutesOfRiding());
}
BENCHMARK(BM_AutopilotFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AutopilotFrameWithGhost)->UseManualTime()->Unit(benchmark::kMicrosecond);

/// The part of the frame that is the game's own simulation, timed in the same world between
/// its frames: a fixed step (the behaviours' FixedUpdate, then the PhysicsSystem step: teleports,
/// Box2D's step, the pose write-back and the contact events) and the per-frame handlers
/// (Update, OnGUI). Each is timed alone; the counters `physics_`, `fixed_` and `handlers_` give
/// their medians, and the iteration time is their sum.
void MeasurePhysicsAndBehaviours(benchmark::State& state, const ghost::GhostTrack* ghost) {
    AutopilotGame game(std::nullopt, ghost);
    engine::World& world = game.Engine().GetWorld();
    auto* physics = game.Engine().GetSystem<engine::PhysicsSystem>();
    bench::Latencies physicsSteps;
    bench::Latencies fixedHandlers;
    bench::Latencies frameHandlers;
    for (auto _ : state) {
        game.Frames(1);
        const double fixed =
            fixedHandlers.Time([&] { world.RunHandler(engine::FrameHandler::FixedUpdate); });
        const double step = physicsSteps.Time([&] { physics->FixedStep(); });
        const double handlers = frameHandlers.Time([&] {
            world.RunHandler(engine::FrameHandler::Update);
            world.RunHandler(engine::FrameHandler::OnGUI);
        });
        state.SetIterationTime(fixed + step + handlers);
    }
    physicsSteps.Report(state, "physics_");
    fixedHandlers.Report(state, "fixed_");
    frameHandlers.Report(state, "handlers_");
    state.counters["liveObjects"] = game.Engine().GetWorld().LiveObjectCount();
}
void BM_PhysicsAndBehavioursOfTheGameWorld(benchmark::State& state) {
    MeasurePhysicsAndBehaviours(state, nullptr);
}
void BM_PhysicsAndBehavioursOfTheGameWorldWithGhost(benchmark::State& state) {
    MeasurePhysicsAndBehaviours(state, &ThreeMinutesOfRiding());
}
// A fixed count: every timed step costs a whole game frame of untimed play besides.
BENCHMARK(BM_PhysicsAndBehavioursOfTheGameWorld)
    ->UseManualTime()
    ->Iterations(5000)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PhysicsAndBehavioursOfTheGameWorldWithGhost)
    ->UseManualTime()
    ->Iterations(5000)
    ->Unit(benchmark::kMicrosecond);

/// The ghost's own work in a frame of the race above: placing the ghost bike and its wheels at
/// the step's pose and its lead label (GhostRace::Update; its fixed step only keeps a pose).
void BM_GhostWorkInAFrame(benchmark::State& state) {
    AutopilotGame game(std::nullopt, &ThreeMinutesOfRiding());
    GhostRace& ghost = *GameController::Instance->Ghost;
    bench::Latencies work;
    int shown = 0;
    for (auto _ : state) {
        game.Frames(1);
        state.SetIterationTime(work.Time([&] { ghost.Update(); }));
        shown += ghost.GhostShown() ? 1 : 0;
    }
    work.Report(state);
    state.counters["framesWithTheGhostShown"] = shown;
}
BENCHMARK(BM_GhostWorkInAFrame)->UseManualTime()->Iterations(5000)->Unit(benchmark::kMicrosecond);

/// The ghost's file for three minutes of riding: its size, and the time to write its bytes and
/// read them back.
void BM_GhostFileOfThreeMinutes(benchmark::State& state) {
    const ghost::GhostTrack& riding = ThreeMinutesOfRiding();
    std::size_t bytes = 0;
    for (auto _ : state) {
        const std::vector<std::uint8_t> file = ghost::EncodeGhost(riding);
        benchmark::DoNotOptimize(ghost::DecodeGhost(file));
        bytes = file.size();
    }
    state.counters["bytes"] = static_cast<double>(bytes);
    state.counters["bytesPerStep"] =
        static_cast<double>(bytes) / static_cast<double>(kThreeMinutesOfSteps);
}
BENCHMARK(BM_GhostFileOfThreeMinutes)->Unit(benchmark::kMillisecond);

/// The shop, the screen with the most elements: a frame in which a key moves the focus (its
/// look-up of everything a press could reach), beside the same screen's frame with no key.
void MeasureShopFrames(benchmark::State& state, bool withKey) {
    test::TempDir dir;
    test::GameFlow game({.dataDir = dir.Path()});
    game.Tap("ButtonShop");
    game.Frames(2);
    using Type = engine::InputEvent::Type;
    engine::FrameInput press;
    engine::FrameInput release;
    if (withKey) {
        press.events.push_back({Type::KeyDown, std::nullopt, 0, engine::Key::Tab});
        release.events.push_back({Type::KeyUp, std::nullopt, 0, engine::Key::Tab});
    }
    bench::Latencies frames;
    for (auto _ : state) {
        state.SetIterationTime(frames.Time([&] { game.Frame(press); }));
        game.Frame(release);
    }
    frames.Report(state);
}
void BM_ShopFrame(benchmark::State& state) {
    MeasureShopFrames(state, false);
}
void BM_ShopFrameWithAFocusKey(benchmark::State& state) {
    MeasureShopFrames(state, true);
}
BENCHMARK(BM_ShopFrame)->UseManualTime()->Iterations(2000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ShopFrameWithAFocusKey)
    ->UseManualTime()
    ->Iterations(2000)
    ->Unit(benchmark::kMicrosecond);

/// Drawn frames of the autopilot's race, from the start of the game, with the process's peak
/// resident memory from then on (the frames before the race are drawn too).
void MeasureDrawnFrames(benchmark::State& state, app::OffscreenSize size) {
    // Forget the peak of what ran before in this process (writing 5 resets VmHWM).
    std::ofstream("/proc/self/clear_refs") << "5";
    AutopilotGame game(size);
    const auto& render = *game.Engine().GetSystem<engine::RenderSystem>();
    // What the race rasterises (the sprites the start screen prepares are made before it), and
    // what its second half does, once the camera has followed the bike out and the road's
    // pieces have come by.
    const engine::SpritesRasterised before = render.Rasterised();
    engine::SpritesRasterised halfway;
    bench::Latencies frames;
    std::int64_t frame = 0;
    for (auto _ : state) {
        if (frame++ == state.max_iterations / 2) {
            halfway = render.Rasterised();
        }
        frames.Time([&] { game.Frames(1); });
    }
    frames.Report(state);
    state.counters["peakKiB"] = MemoryKiB().first;
    // Sizes of the UI font opened, again too once closed to keep the open ones few.
    state.counters["fontSizesOpened"] =
        static_cast<double>(game.Engine().GetSystem<engine::EventSystem>()->Fonts().Opened());
    const engine::SpritesRasterised after = render.Rasterised();
    const double minutes = static_cast<double>(state.iterations()) / kFramesPerMinute;
    state.counters["rasterisedPerMinute"] =
        static_cast<double>(after.sprites - before.sprites) / minutes;
    state.counters["rasterisedTexelsPerMinute"] =
        static_cast<double>(after.texels - before.texels) / minutes;
    state.counters["secondHalfRasterisedPerMinute"] =
        static_cast<double>(after.sprites - halfway.sprites) / (minutes / 2);
    state.counters["secondHalfRasterisedTexelsPerMinute"] =
        static_cast<double>(after.texels - halfway.texels) / (minutes / 2);
    // Seconds of one core, whichever thread.
    state.counters["rasterisingSecondsPerMinute"] = (after.seconds - before.seconds) / minutes;
}
void BM_GameFrameSoftware540x960(benchmark::State& state) {
    MeasureDrawnFrames(state, {540, 960});
}
void BM_GameFrameSoftware1080x1920(benchmark::State& state) {
    MeasureDrawnFrames(state, {1080, 1920});
}
// A minute of play, drawn.
BENCHMARK(BM_GameFrameSoftware540x960)->Iterations(kFramesPerMinute)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GameFrameSoftware1080x1920)->Iterations(600)->Unit(benchmark::kMillisecond);

/// Whether this frame's press went to the start screen's play button.
bool PlayTaken(engine::EventSystem& events) {
    engine::SceneObject* selected = events.SelectedObject();
    return selected && selected->Name() == "ButtonPlay";
}

/// From nothing to the first frame in which the start screen's play button takes a tap: the
/// engine with its preference store on a new data folder, the host systems, the game's content
/// and scenes, and every frame up to and including the one that takes the tap, which is tried
/// in each frame from the first that shows the button.
void BM_StartToFirstInteractiveFrame(benchmark::State& state) {
    bench::Latencies starts;
    int frames = 0;
    for (auto _ : state) {
        test::TempDir dir;
        std::unique_ptr<engine::Engine> engine;
        std::unique_ptr<content::GameSetup> game;
        bool taken = false;
        state.SetIterationTime(starts.Time([&] {
            engine::EngineOptions options;
            options.seed = 1;
            options.dataDir = dir.Path();
            options.contentDir = MOTOFLIP_CONTENT_DIR;
            options.echoLog = false;
            engine = std::make_unique<engine::Engine>(options);
            app::AddHostSystems(*engine, nullptr, {});
            game = std::make_unique<content::GameSetup>(*engine, engine::Settings{});
            auto& events = *engine->GetSystem<engine::EventSystem>();
            for (frames = 0; !taken && frames < kStartFrameLimit; ++frames) {
                engine::FrameInput input;
                if (events.FindElement("ButtonPlay")) {
                    input.taps.push_back("ButtonPlay");
                }
                engine->RunFrame(input);
                taken = PlayTaken(events);
            }
        }));
        engine->Shutdown();
        game.reset();
        engine.reset();
        if (!taken) {
            state.SkipWithError("the play button took no tap in the first frames");
            return;
        }
    }
    starts.Report(state);
    state.counters["frames"] = frames;
}
BENCHMARK(BM_StartToFirstInteractiveFrame)
    ->UseManualTime()
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond);

/// The step from the start screen to the game's menu as a player takes it: the start screen has
/// stood for a second (what it prepares behind itself has had its time), then its play button
/// is tapped; timed is the slowest single frame from the tap until the menu shows, which is the
/// stall a player sees.
void BM_StartScreenToMenu(benchmark::State& state) {
    bench::Latencies frames;  // every frame of the steps
    for (auto _ : state) {
        test::TempDir dir;
        test::GameFlow::Options options{dir.Path()};
        options.stayOnStartScreen = true;
        test::GameFlow game(options);
        for (int frame = 0; frame < 60; ++frame) {  // a second, paced as a window paces it
            game.Frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(16));
        }
        double worst = 0.0;
        engine::FrameInput press;
        press.taps.push_back("ButtonPlay");
        engine::FrameInput release;
        release.events.push_back({engine::InputEvent::Type::PointerUp, std::nullopt});
        for (int frame = 0; frame < 10 && !game.Shown("MENU_CG"); ++frame) {
            const engine::FrameInput input = frame == 0   ? press
                                             : frame == 1 ? release
                                                          : engine::FrameInput{};
            worst = std::max(worst, frames.Time([&] { game.Frame(input); }));
        }
        if (!game.Shown("MENU_CG")) {
            state.SkipWithError("the menu did not show within 10 frames of the tap");
            return;
        }
        state.SetIterationTime(worst);
    }
    frames.Report(state, "frame_");
}
BENCHMARK(BM_StartScreenToMenu)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

/// A frame's input that lets the finger go.
engine::FrameInput PointerUp() {
    engine::FrameInput release;
    release.events.push_back({engine::InputEvent::Type::PointerUp, std::nullopt});
    return release;
}

/// Runs a drawn frame paced as a window paces it (60 a second, the rest of the frame's time
/// left to the other threads) and returns how long the frame took, in seconds, adding it to
/// `frames` when given.
double PacedFrame(test::GameFlow& game, const engine::FrameInput& input = {},
                  bench::Latencies* frames = nullptr) {
    const auto start = std::chrono::steady_clock::now();
    game.Frame(input);
    const double took =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::this_thread::sleep_until(start + std::chrono::microseconds(16667));
    if (frames) {
        frames->Add(took);
    }
    return took;
}

/// Taps `name` as a finger does (pressed in one frame, let go in the next) in paced frames, then
/// runs `after` more; returns the slowest of them all, in seconds.
double PacedTap(test::GameFlow& game, const std::string& name, int after,
                bench::Latencies* frames = nullptr) {
    engine::FrameInput press;
    press.taps.push_back(name);
    double worst = PacedFrame(game, press, frames);
    worst = std::max(worst, PacedFrame(game, PointerUp(), frames));
    for (int frame = 0; frame < after; ++frame) {
        worst = std::max(worst, PacedFrame(game, {}, frames));
    }
    return worst;
}

/// The slowest frame of `run`, on a new game each iteration drawn by the software renderer at
/// 540 x 960. `run` returns it, in seconds, with nullptr, or an error message when the game did
/// not get where it should.
template <typename Run>
void MeasureSlowestFrame(benchmark::State& state, bool stayOnStartScreen, Run run) {
    bench::Latencies slowest;
    for (auto _ : state) {
        test::TempDir dir;
        test::GameFlow game({.dataDir = dir.Path(),
                             .stayOnStartScreen = stayOnStartScreen,
                             .drawEveryFrame = app::OffscreenSize{540, 960}});
        const auto [worst, error] = run(game);
        if (error) {
            state.SkipWithError(error);
            return;
        }
        state.SetIterationTime(worst);
        slowest.Add(worst);
    }
    slowest.Report(state);
}

/// In paced frames, as a player gets there: the menu has stood for a second, then the shop button
/// is tapped. Timed is the slowest frame from the tap until the shop has stood for half a second.
void BM_ShopOpening(benchmark::State& state) {
    MeasureSlowestFrame(state, false, [](test::GameFlow& game) {
        for (int frame = 0; frame < 60; ++frame) {
            PacedFrame(game);
        }
        const double worst = PacedTap(game, "ButtonShop", 30);
        return std::pair{worst, game.Shown("SHOP_CG") ? nullptr : "the shop did not show"};
    });
}
BENCHMARK(BM_ShopOpening)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

/// In paced frames: the start screen's play button tapped in the first frame that shows it, the
/// menu's ride button in the first frame that shows the menu. Timed is the slowest frame from the
/// game scene's first (the one after the frame that builds it, which BM_StartScreenToMenu times)
/// until the race has run for a second.
void BM_RaceRightAfterTheStart(benchmark::State& state) {
    MeasureSlowestFrame(state, true, [](test::GameFlow& game) {
        PacedTap(game, "ButtonPlay", 0);
        double worst = 0.0;
        for (int frame = 0; frame < 10 && !game.Shown("MENU_CG"); ++frame) {
            worst = std::max(worst, PacedFrame(game));
        }
        worst = std::max(worst, PacedTap(game, "ButtonRide", 60));
        const bool racing = GameController::gameState == GameController::GameState::GAME;
        return std::pair{worst, racing ? nullptr : "no race began"};
    });
}
BENCHMARK(BM_RaceRightAfterTheStart)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

/// A race after a crash, as a player gets there in paced frames: a race from the menu, held for
/// two seconds, then into a wall; once the game-over screen shows, its interstitial is closed and
/// `again` (ButtonReplay, or ButtonMenu and then the menu's ButtonRide) starts the next race.
/// Timed is the slowest frame from the crash until the new race has run for a second; the
/// counters `frame_` give all of those frames.
void MeasureRaceAfterACrash(benchmark::State& state, std::vector<std::string> again) {
    bench::Latencies frames;
    MeasureSlowestFrame(state, false, [&](test::GameFlow& game) {
        const auto paced = [&](const engine::FrameInput& input = {}) {
            return PacedFrame(game, input, &frames);
        };
        const auto tap = [&](const std::string& name) { return PacedTap(game, name, 0, &frames); };
        engine::FrameInput hold;
        hold.events.push_back(
            {engine::InputEvent::Type::PointerDown, engine::Vec2{540.0f, 500.0f}});
        game.Tap("ButtonRide");
        game.Frame(hold);
        for (int frame = 0; frame < 120; ++frame) {
            PacedFrame(game);
        }
        game.PlaceObstacle({4.0f, 1.5f});
        double worst = 0.0;
        for (int frame = 0; frame < 900 && !game.Shown("GAME_OVER_CG"); ++frame) {
            worst = std::max(worst, paced());
        }
        if (!game.Shown("GAME_OVER_CG")) {
            return std::pair{worst, "the race did not end at the wall"};
        }
        worst = std::max(worst, paced(PointerUp()));
        const auto* events = game.Engine().GetSystem<engine::EventSystem>();
        const char* close = bridge::DesktopOverlays::kCloseInterstitial;
        for (int frame = 0; frame < 120 && !events->FindElement(close); ++frame) {
            worst = std::max(worst, paced());
        }
        if (!events->FindElement(close)) {
            return std::pair{worst, "no interstitial after the race"};
        }
        worst = std::max(worst, tap(close));
        for (const std::string& button : again) {
            for (int frame = 0; frame < 30; ++frame) {
                worst = std::max(worst, paced());
            }
            worst = std::max(worst, tap(button));
        }
        worst = std::max(worst, paced(hold));
        for (int frame = 0; frame < 60; ++frame) {
            worst = std::max(worst, paced());
        }
        const bool racing = GameController::gameState == GameController::GameState::GAME;
        return std::pair{worst, racing ? nullptr : "no race began after the crash"};
    });
    frames.Report(state, "frame_");
}
void BM_ReplayAfterACrash(benchmark::State& state) {
    MeasureRaceAfterACrash(state, {"ButtonReplay"});
}
void BM_RaceFromTheMenuAfterACrash(benchmark::State& state) {
    MeasureRaceAfterACrash(state, {"ButtonMenu", "ButtonRide"});
}
BENCHMARK(BM_ReplayAfterACrash)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RaceFromTheMenuAfterACrash)
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

/// The game's path for a gem picked up: GameController::SyncGems reads the stored balance and
/// commits the new one to the preference store (SQLite, WAL journal), on the game's menu.
/// Gem saves through the game's own path, each timed alone. With `gemsPerRace`, the store's
/// journal is folded into its file after every that many gems (untimed), as the game does
/// between races; without, SQLite folds it itself inside some save.
void MeasureGemSaves(benchmark::State& state, int gemsPerRace) {
    test::TempDir dir;
    test::GameFlow game({dir.Path()});
    GameController& controller = *GameController::Instance;
    bench::Latencies saves;
    int gems = 0;
    for (auto _ : state) {
        ++GameController::GEMS;
        saves.Time([&] { controller.SyncGems(); });
        if (gemsPerRace > 0 && ++gems % gemsPerRace == 0) {
            game.Engine().GetPrefs().Save();
        }
    }
    if (game.StoredInt("GEMS") != GameController::GEMS) {
        state.SkipWithError("the stored balance differs from the game's");
        return;
    }
    saves.Report(state);
}
void BM_GemBalanceSave(benchmark::State& state) {
    MeasureGemSaves(state, 0);
}
void BM_GemBalanceSaveInRaces(benchmark::State& state) {
    MeasureGemSaves(state, 100);
}
BENCHMARK(BM_GemBalanceSave)->Iterations(5000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GemBalanceSaveInRaces)->Iterations(5000)->Unit(benchmark::kMicrosecond);

void BM_AnHourOfPlay(benchmark::State& state) {
    for (auto _ : state) {
        test::TempDir dir;
        test::GameFlow game({dir.Path()});
        Autopilot pilot;
        for (int minute = 1; minute <= 60; ++minute) {
            for (int i = 0; i < kFramesPerMinute; ++i) {
                game.Frame(pilot.Next(game.Engine()));
            }
            if (minute == 1 || minute == 60) {
                auto [peak, current] = MemoryKiB();
                const std::string at = minute == 1 ? "_1min" : "_60min";
                state.counters["liveObjects" + at] = game.Engine().GetWorld().LiveObjectCount();
                state.counters["rssKiB" + at] = current;
                state.counters["peakKiB" + at] = peak;
            }
        }
    }
}
BENCHMARK(BM_AnHourOfPlay)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
