/*
 * Drives a real engine one frame at a time and turns named taps, keys and pad buttons into its
 * input events. Each helper that lets time pass goes through Frame, which runs the engine once and
 * then reports the rules newly found broken, so no helper can skip that check. The helpers that
 * read text, focus, screens or stored values look at the present state and run no frame. The
 * placing helpers measure from the bike's position at the moment of the call, so when they are
 * called decides where the object stands.
 */
#include "tests/flows/game_flow.h"

#include <stdexcept>

#include "app/host_systems.h"
#include "bridge/desktop_overlays.h"
#include "content/game_setup.h"
#include "engine/app/settings.h"
#include "engine/physics/colliders.h"
#include "engine/prefs/preference_store.h"
#include "engine/scene/world.h"
#include "engine/ui/event_system.h"
#include "engine/ui/panel_group.h"
#include "engine/ui/text.h"
#include "game/game_controller.h"
#include "game/race_invariants.h"
#include "riding/gem_behavior.h"
#include "tests/support/test_engine.h"

namespace test {

GameFlow::GameFlow(const Options& options) {
    engine::EngineOptions engineOptions;
    engineOptions.seed = options.seed;
    engineOptions.dataDir = options.dataDir;
    engineOptions.contentDir = MOTOFLIP_CONTENT_DIR;
    engineOptions.echoLog = false;
    engine_ = std::make_unique<engine::Engine>(engineOptions);
    // Stored before the game is set up and before the first frame, so whatever reads it at startup
    // already finds it.
    if (options.skipTutorial) {
        engine_->GetPrefs().SetInt("FIRSTLAUNCH", 1);
    }
    app::AddHostSystems(*engine_, nullptr, {}, options.drawEveryFrame);
    // Installed ahead of the first frame, so the frames this constructor runs are checked as well.
    invariants_ = &RaceInvariants::Install(*engine_);
    game_ = std::make_unique<content::GameSetup>(
        *engine_, engine::Settings::Parse(options.settings, "settings.toml"));
    Frames(2);  // the start scene is built at the end of the first frame and starts in the next
    if (!options.stayOnStartScreen) {
        Tap("ButtonPlay");  // the game scene is built at the end of the tap's release
        Frames(1);
    }
}

// The engine shuts down while the game setup still exists. The setup, which was built on a
// reference to the engine, goes next, and the engine itself is destroyed last with the members.
GameFlow::~GameFlow() {
    engine_->Shutdown();
    game_.reset();
}

void GameFlow::Frame(const engine::FrameInput& input) {
    engine_->RunFrame(input);
    const auto& kept = invariants_->Violations();
    // The counter lives across frames, so a broken rule is reported once and not again in each
    // later frame. The count may exceed the kept texts: with 12 broken and 10 kept, indexes 10 and
    // 11 are reported by the general words.
    for (; rulesReported_ < invariants_->ViolationCount(); ++rulesReported_) {
        const auto index = static_cast<std::size_t>(rulesReported_);
        if (OnBrokenRule) {
            OnBrokenRule(index < kept.size() ? kept[index] : "(more rules broken)");
        }
    }
}

void GameFlow::Frames(int count) {
    for (int i = 0; i < count; ++i) {
        Frame(engine::FrameInput{});
    }
}

void GameFlow::Tap(const std::string& name) {
    engine::FrameInput press;
    press.taps.push_back(name);
    {
        // A tap that finds no such element, or one covered by another, fails the test.
        LogCapture log(engine_->GetLog());
        // Only the press frame is captured, as a failed tap is known from its log line. On a throw
        // the release below is not sent.
        Frame(press);
        for (const engine::LogLine& line : log.Lines()) {
            if (line.message.starts_with("tap: ")) {
                throw std::runtime_error(line.message);
            }
        }
    }
    Release();
}

void GameFlow::CloseInterstitial() {
    const auto* events = engine_->GetSystem<engine::EventSystem>();
    const char* close = bridge::DesktopOverlays::kCloseInterstitial;
    if (!RunUntil([&] { return events->FindElement(close) != nullptr; }, 120)) {
        throw std::runtime_error("no interstitial was shown");
    }
    Tap(close);
}

// Presses a fixed point, not a named element. The pointer stays down through later frames until
// Release, which is how a test holds the throttle.
void GameFlow::Press() {
    engine::FrameInput input;
    input.events.push_back({engine::InputEvent::Type::PointerDown, engine::Vec2{540.0f, 500.0f}});
    Frame(input);
}

void GameFlow::Release() {
    engine::FrameInput input;
    input.events.push_back({engine::InputEvent::Type::PointerUp, std::nullopt});
    Frame(input);
}

void GameFlow::Key(engine::Key key) {
    using T = engine::InputEvent::Type;
    for (T type : {T::KeyDown, T::KeyUp}) {
        engine::FrameInput input;
        input.events.push_back({type, std::nullopt, 0, key});
        Frame(input);
    }
}

void GameFlow::Pad(engine::PadButton button) {
    using T = engine::InputEvent::Type;
    for (T type : {T::PadDown, T::PadUp}) {
        engine::FrameInput input;
        // The event is filled by position, so some key has to stand before the button; the event
        // type says that this is a pad event.
        input.events.push_back({type, std::nullopt, 0, engine::Key::Escape, button});
        Frame(input);
    }
}

std::string GameFlow::Focused() {
    const auto* events = engine_->GetSystem<engine::EventSystem>();
    engine::SceneObject* focused = events ? events->Focus().FocusedObject() : nullptr;
    return focused ? focused->Name() : "";
}

std::string GameFlow::Text(const std::string& name) {
    auto* events = engine_->GetSystem<engine::EventSystem>();
    engine::SceneObject* element = events ? events->FindElement(name) : nullptr;
    auto* text = element ? element->GetComponent<engine::Text>() : nullptr;
    return text ? text->GetText() : "";
}

bool GameFlow::Shown(const std::string& screen) {
    auto* events = engine_->GetSystem<engine::EventSystem>();
    engine::SceneObject* element = events ? events->FindElement(screen) : nullptr;
    auto* group = element ? element->GetComponent<engine::PanelGroup>() : nullptr;
    // Any alpha above zero counts, so a screen that is still fading is shown too.
    return group && group->Alpha() > 0.0f;
}

std::int32_t GameFlow::StoredInt(const std::string& key, std::int32_t defaultValue) {
    return engine_->GetPrefs().GetInt(key, defaultValue);
}

engine::SceneObject& GameFlow::Bike() {
    return *GameController::Instance->Player;
}

bool GameFlow::RaceIntoAWall(int frames) {
    using State = GameController::GameState;
    Tap("ButtonRide");
    Press();
    // The wall is placed only after these frames, so it stands 4 units ahead of where the bike has
    // got to, not of the start.
    Frames(frames);
    PlaceObstacle({4.0f, 1.5f});
    const bool died = RunUntil([] { return GameController::gameState == State::DEAD; }, 900);
    // Let go whether or not the bike crashed, so the caller never gets the game back with the
    // pointer still held.
    Release();
    return died && RunUntil([&] { return Shown("GAME_OVER_CG"); }, 200);
}

void GameFlow::PlaceGem(engine::Vec2 ahead) {
    engine::SceneObject& gem = engine_->GetWorld().CreateObject("Gem");
    gem.SetTag("Gem");
    gem.GetTransform().SetPosition(Bike().GetTransform().Position() + ahead);
    auto& trigger = gem.AddComponent<engine::CircleCollider>();
    // A trigger reports the touch without blocking the bike.
    trigger.SetTrigger(true);
    trigger.SetRadius(0.5f);
    gem.AddComponent<GemBehavior>();
}

void GameFlow::PlaceObstacle(engine::Vec2 ahead) {
    engine::SceneObject& wall = engine_->GetWorld().CreateObject("Wall");
    wall.SetTag("Enemy");
    wall.GetTransform().SetPosition(Bike().GetTransform().Position() + ahead);
    // The callers pass a y offset of 1.5, half of this height.
    wall.AddComponent<engine::BoxCollider>().SetSize({0.6f, 3.0f});
}

}  // namespace test
