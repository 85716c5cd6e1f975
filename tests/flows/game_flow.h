#pragma once
// The real game, headless and in-process, driven the way a player drives it: taps on named
// buttons, presses and releases, keys and gamepad buttons. Several flows can share one data folder
// to play a restart. The game's invariant watch (game/race_invariants.h) runs in every frame; each
// rule it finds broken goes to OnBrokenRule, which the flow tests turn into a failure
// (flow_checks.cpp).

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/host_systems.h"
#include "engine/app/engine.h"
#include "engine/scene/math.h"

namespace content {
class GameSetup;
}
namespace engine {
class PanelGroup;
class SceneObject;
}  // namespace engine
class RaceInvariants;

namespace test {

class GameFlow {
public:
    struct Options {
        std::filesystem::path dataDir;
        /// Store "FIRSTLAUNCH" = 1 first, so a run is an ordinary one and not the tutorial.
        bool skipTutorial = true;
        std::uint64_t seed = 1;
        /// Stay on the start screen instead of tapping its play button into the game scene.
        bool stayOnStartScreen = false;
        /// Draw every frame with the software renderer at this size (540 x 960 by default, as
        /// a phone draws it).
        std::optional<app::OffscreenSize> drawEveryFrame = std::nullopt;
        /// The settings file's text (TOML).
        std::string settings = "";
    };
    /// Gets each broken rule of the invariant watch, as it is found; nothing when empty.
    static inline std::function<void(const std::string&)> OnBrokenRule;

    explicit GameFlow(const Options& options);
    ~GameFlow();

    engine::Engine& Engine() { return *engine_; }
    /// Frames of exactly 1/60 s; the pointer stays as it is.
    void Frames(int count);
    void Frame(const engine::FrameInput& input);
    /// Presses the named UI element in one frame and releases it in the next, as a player's
    /// finger would. Throws std::runtime_error (with the log's words) when no such element is shown
    /// or another one covers it, so the test fails there.
    void Tap(const std::string& name);
    /// Waits (up to two seconds) for the channel's interstitial and closes it as a player does;
    /// throws std::runtime_error when none comes.
    void CloseInterstitial();
    void Press();
    void Release();
    /// Presses a key or a gamepad button in one frame and lets go in the next.
    void Key(engine::Key key);
    void Pad(engine::PadButton button);
    /// The name of the UI element that keys and pads would press now ("" for none).
    std::string Focused();
    /// Runs frames until the condition holds or `limit` frames have run; returns whether it held.
    template <typename Condition>
    bool RunUntil(Condition condition, int limit) {
        for (int i = 0; i < limit; ++i) {
            if (condition()) {
                return true;
            }
            Frames(1);
        }
        return condition();
    }

    /// The text of the canvas element with this name ("" when there is none).
    std::string Text(const std::string& name);
    /// Whether the screen's panel group (e.g. "GAME_OVER_CG") is shown.
    bool Shown(const std::string& screen);
    std::int32_t StoredInt(const std::string& key, std::int32_t defaultValue = 0);
    engine::SceneObject& Bike();
    /// A race from the menu or the game-over screen: rides (holding the screen) for `frames`
    /// frames, then into a wall; returns once the game-over screen shows, false if it never does.
    bool RaceIntoAWall(int frames);
    /// A gem or an obstacle placed in the world, `ahead` units in front of the bike.
    void PlaceGem(engine::Vec2 ahead);
    void PlaceObstacle(engine::Vec2 ahead);

private:
    std::unique_ptr<engine::Engine> engine_;
    std::unique_ptr<content::GameSetup> game_;
    RaceInvariants* invariants_ = nullptr;
    std::int64_t rulesReported_ = 0;
};

}  // namespace test
