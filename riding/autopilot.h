#pragma once
// Plays the game by itself, as a decent player would: it taps play on the start screen and the
// menu and replay on the game-over screen (by UI element name), holds to drive on the road
// (letting go when a wheelie gets too steep), and in the air holds to turn the bike and lets go
// so that it lands upright, starting a flip only when the flight leaves time to finish it. Like a
// player it sees the road ahead: the edges of the objects tagged "Road" tell it where the flight
// ends. It produces the input of the next frame from the state the game is in after the last
// one, so a window loop and a headless loop feed it to Engine::RunFrame alike. Deterministic: the
// same game state gives the same input. Main thread only.
//
// It shops too, as a player saving up would: with at least 250 gems it leaves the game-over
// screen by the menu, visits the shop and makes one purchase a visit, in turn the centred bike of
// the carousel (dragged on to one not owned yet, as the buy button's gem icon shows), the centred
// theme, a random bike of the bike page and a random theme of the theme page; it closes the
// pop-ups, goes back and rides on. Once neither buy button is shown, everything is owned and it
// stops shopping.

#include <optional>
#include <string>
#include <vector>

#include "engine/input/frame_input.h"
#include "engine/scene/math.h"

namespace engine {
class Engine;
}

class PlayerController;

class Autopilot {
public:
    struct Options {
        /// Play on the start screen; on the menu its own play button, when that is there.
        std::string playButton = "ButtonPlay";
        std::string menuPlayButton = "ButtonRide";
        std::string replayButton = "ButtonReplay";
        /// The channel's advertisements it closes as a player does, before anything else.
        std::vector<std::string> advertClosers = {"SdkInterstitialClose", "SdkSplashSkip"};
        /// Where it presses to ride, in canvas reference units: a spot no button covers.
        engine::Vec2 holdPoint{540.0f, 760.0f};
        /// The real duration of each frame it produces. Its flight forecasts go by the duration
        /// of the frame the engine ran last, whoever set it.
        double frameTime = 1.0 / 60.0;
        /// Frames before a tap is tried again when the screen has not changed.
        int tapRetryFrames = 30;
        /// Steepest wheelie (degrees, nose up) it keeps driving into.
        float maxWheelie = 40.0f;
        /// Seconds of riding (scaled time) after which it gives a race up: from then on it holds
        /// on regardless, so the bike wheelies over or lands on its head and the race ends, as
        /// a soak test needs. 0 rides on for ever.
        double raceSeconds = 0.0;
        /// Whether it shops when it has the gems.
        bool shops = true;
        /// The gems a purchase costs.
        int price = 250;
    };

    Autopilot() : Autopilot(Options{}) {}
    explicit Autopilot(Options options);

    /// The input of the next frame.
    engine::FrameInput Next(const engine::Engine& engine);

private:
    enum class Want { Release, Hold, Tap };

    /// In the shop: the button to tap next, or nothing (a drag may have been queued instead).
    const char* Shop(const engine::Engine& engine);
    /// Queues a drag of the named carousel by one item, forwards or back.
    void DragCarousel(const engine::Engine& engine, const std::string& carousel, bool forwards);
    /// Whether it goes shopping from the game-over screen or the menu.
    bool WantsToShop() const;

    /// On the road or in the air, during a run or the tutorial.
    Want Ride(const engine::Engine& engine);
    /// In the air: hold while turning brings the bike upright in time.
    Want Fly(const engine::Engine& engine, const PlayerController& bike, float angle);
    /// Frames until the wheels meet the road, following the bike's flight over the road's edges;
    /// without a road in sight, until it falls back to the height it took off from.
    float FramesToLanding(const engine::Engine& engine, const PlayerController& bike);
    /// The height of the highest road edge under x that lies below `top`, if any.
    std::optional<float> RoadBelow(float x, float top) const;

    struct Edge {
        engine::Vec2 from;
        engine::Vec2 to;
    };

    /// Seconds of scaled time one frame lasts, as the last frame did.
    static float ScaledFrame(const engine::Engine& engine, double fallback);

    Options options_;
    std::vector<Edge> road_;                  // this frame's road edges, in world space
    std::vector<engine::InputEvent> queued_;  // a drag under way, one event a frame
    int purchaseKind_ = 0;                    // which purchase of the four comes next
    int drags_ = 0;                           // carousel drags made looking for an item not owned
    bool shopped_ = false;                    // this menu visit has been to the shop
    bool attempted_ = false;                  // this shop visit has tried its purchase
    bool soldOut_ = false;                    // everything is owned
    bool held_ = false;
    bool releaseTap_ = false;  // a tap pressed last frame: release it now
    int tapCooldown_ = 0;
    int airFrames_ = 0;
    double raceTime_ = 0.0;  // scaled seconds ridden in this race
    float takeoffHeight_ = 0.0f;
    /// How far the bike's origin sits above the bottom of its wheels, measured on the road.
    float clearance_ = 0.0f;
};
