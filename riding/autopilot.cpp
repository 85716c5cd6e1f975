// Flying: a held frame turns the bike counter-clockwise by flipTorque once the hold has lasted
// timeBeforeFlip in the air. The bike is upright again after turning by `need` degrees (its
// angle up to the next multiple of 360). Nose down, holding only brings it closer, so it holds.
// Nose up, or upright with time to spare, it holds only when the flight leaves time for the whole
// turn, and otherwise lets go to land on the rear wheel. The flight is followed frame by frame as
// a throw under gravity until the bottom of the wheels meets a road edge; the bike's spin and
// the air's drag are left out, which the frames kept in hand for landing make up for.

#include "riding/autopilot.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include "engine/app/engine.h"
#include "engine/physics/colliders.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "engine/ui/event_system.h"
#include "game/game_controller.h"
#include "riding/player_controller.h"

namespace {

using State = GameController::GameState;

/// Frames without a wheel on the road before the bike counts as flying (a collider swap leaves
/// the count at 0 for the rest of its frame).
constexpr int kAirborneAfter = 3;
/// Frames kept in hand for the wheels to meet the road after a turn.
constexpr float kLandingFrames = 4.0f;
/// Nose up by up to this many degrees counts as upright.
constexpr float kUprightNoseUp = 20.0f;
/// Nose up by more than this, a bike that cannot finish its turn keeps turning: letting go
/// would land it on its back.
constexpr float kPastSaving = 60.0f;
/// How far ahead a flight is followed.
constexpr int kLongestFlight = 300;
/// A road edge up to this far above the wheels' last place still counts as below them (the
/// wheels' bottom moves this much in a frame of fast falling).
constexpr float kEdgeTolerance = 0.3f;

/// Whether the UI has an active element of that name.
bool IsShown(const engine::Engine& engine, const std::string& name) {
    const auto* events = engine.GetSystem<engine::EventSystem>();
    return events && events->FindElement(name);
}

engine::InputEvent Pointer(engine::InputEvent::Type type, std::optional<engine::Vec2> at = {}) {
    return {type, at, 0, engine::Key::Escape};
}

}  // namespace

Autopilot::Autopilot(Options options) : options_(std::move(options)) {}

engine::FrameInput Autopilot::Next(const engine::Engine& engine) {
    engine::FrameInput input;
    input.realDelta = options_.frameTime;
    if (tapCooldown_ > 0) {
        --tapCooldown_;
    }
    if (releaseTap_) {
        input.events.push_back(Pointer(engine::InputEvent::Type::PointerUp));
        releaseTap_ = false;
        held_ = false;
        return input;
    }

    Want want = Want::Release;
    const std::string* button = nullptr;
    const bool frozen = engine.GetTime().TimeScale() <= 0.0f;
    if (GameController::gameState != State::GAME && GameController::gameState != State::PAUSE) {
        raceTime_ = 0.0;
    }
    for (const std::string& closer : options_.advertClosers) {
        if (IsShown(engine, closer)) {
            want = Want::Tap;
            button = &closer;
        }
    }
    if (!button) {
        switch (GameController::gameState) {
            case State::MENU:
                want = Want::Tap;
                button = IsShown(engine, options_.menuPlayButton) ? &options_.menuPlayButton
                                                                  : &options_.playButton;
                break;
            case State::DEAD:
                if (!PlayerController::isDead) {  // the game-over screen is up
                    want = Want::Tap;
                    button = &options_.replayButton;
                }
                break;
            case State::TUTORIAL:
                // A frozen tutorial waits for a fresh press.
                want = frozen ? (held_ ? Want::Release : Want::Hold) : Ride(engine);
                break;
            case State::GAME:
                raceTime_ += ScaledFrame(engine, options_.frameTime);
                want = options_.raceSeconds > 0.0 && raceTime_ >= options_.raceSeconds
                           ? Want::Hold
                           : Ride(engine);
                break;
            default:
                break;
        }
    }

    switch (want) {
        case Want::Tap:
            if (held_) {
                input.events.push_back(Pointer(engine::InputEvent::Type::PointerUp));
                held_ = false;
            } else if (tapCooldown_ == 0 && IsShown(engine, *button)) {
                // Before a scene stands there is nothing to tap yet.
                input.taps.push_back(*button);
                releaseTap_ = true;
                tapCooldown_ = options_.tapRetryFrames;
            }
            break;
        case Want::Hold:
            if (!held_) {
                input.events.push_back(
                    Pointer(engine::InputEvent::Type::PointerDown, options_.holdPoint));
                held_ = true;
            }
            break;
        case Want::Release:
            if (held_) {
                input.events.push_back(Pointer(engine::InputEvent::Type::PointerUp));
                held_ = false;
            }
            break;
    }
    return input;
}

Autopilot::Want Autopilot::Ride(const engine::Engine& engine) {
    const engine::SceneObject* player = engine.GetWorld().FindWithTag("Player");
    const PlayerController* bike = player ? player->GetComponent<PlayerController>() : nullptr;
    if (!bike) {
        return Want::Release;
    }
    const engine::Transform& pose = player->GetTransform();
    const float angle = std::remainder(pose.Rotation(), 360.0f);  // (-180, 180], 0 upright
    if (PlayerController::groundedWheels > 0) {
        airFrames_ = 0;
        takeoffHeight_ = pose.Position().y;
        if (std::abs(angle) < 15.0f && bike->F_Wheel && bike->R_Wheel && bike->F_Wheel_cx) {
            const float lowest = std::min(bike->F_Wheel->GetTransform().Position().y,
                                          bike->R_Wheel->GetTransform().Position().y);
            clearance_ = pose.Position().y - (lowest - bike->F_Wheel_cx->Radius());
        }
    } else {
        ++airFrames_;
    }
    if (airFrames_ < kAirborneAfter) {
        return angle > options_.maxWheelie ? Want::Release : Want::Hold;
    }
    return Fly(engine, *bike, angle);
}

Autopilot::Want Autopilot::Fly(const engine::Engine& engine, const PlayerController& bike,
                               float angle) {
    if (bike.flipTorque <= 0.0f) {
        return Want::Release;
    }
    const float need = angle <= 0.0f ? -angle : 360.0f - angle;
    const float scaledFrame = ScaledFrame(engine, options_.frameTime);
    const float framesLeft = FramesToLanding(engine, bike);
    const float armFrames =
        bike.flipTime >= bike.timeBeforeFlip
            ? 0.0f
            : std::ceil((bike.timeBeforeFlip - bike.flipTime) / std::max(scaledFrame, 1e-6f));
    auto canTurn = [&](float degrees) {
        return armFrames + degrees / bike.flipTorque + kLandingFrames <= framesLeft;
    };

    if (need <= 180.0f) {  // nose down or upright
        if (need >= bike.flipTorque * 0.5f) {
            return Want::Hold;
        }
        return canTurn(need + 360.0f) ? Want::Hold : Want::Release;
    }
    if (canTurn(need)) {
        return Want::Hold;
    }
    if (angle <= kUprightNoseUp) {
        return Want::Release;
    }
    return angle < kPastSaving ? Want::Release : Want::Hold;
}

float Autopilot::ScaledFrame(const engine::Engine& engine, double fallback) {
    const float last = engine.GetTime().UnscaledDeltaTime();
    return (last > 0.0f ? last : static_cast<float>(fallback)) * engine.GetTime().TimeScale();
}

float Autopilot::FramesToLanding(const engine::Engine& engine, const PlayerController& bike) {
    const auto* physics = engine.GetSystem<engine::PhysicsSystem>();
    const auto* body = bike.Object().GetComponent<engine::Rigidbody>();
    const float scaledFrame = ScaledFrame(engine, options_.frameTime);
    if (!physics || !body || scaledFrame <= 0.0f) {
        return 0.0f;
    }
    road_.clear();
    for (const engine::SceneObject* piece : engine.GetWorld().FindAllWithTag("Road")) {
        const auto* edges = piece->GetComponent<engine::EdgeChainCollider>();
        if (!edges) {
            continue;
        }
        const engine::Transform& at = piece->GetTransform();
        const std::vector<engine::Vec2>& points = edges->Points();
        for (std::size_t i = 1; i < points.size(); ++i) {
            road_.push_back({at.TransformPoint(points[i - 1]), at.TransformPoint(points[i])});
        }
    }

    const float g = -physics->Gravity().y * body->GravityScale();
    const engine::Vec2 start = bike.GetTransform().Position();
    const engine::Vec2 velocity = body->Velocity();
    float bottom = start.y - clearance_;
    for (int frame = 1; frame <= kLongestFlight; ++frame) {
        const float t = frame * scaledFrame;
        const engine::Vec2 at{start.x + velocity.x * t,
                              start.y + velocity.y * t - 0.5f * g * t * t};
        const float nextBottom = at.y - clearance_;
        const std::optional<float> ground = road_.empty()
                                                ? std::optional<float>(takeoffHeight_ - clearance_)
                                                : RoadBelow(at.x, bottom + kEdgeTolerance);
        if (ground && *ground >= nextBottom) {
            return static_cast<float>(frame);
        }
        bottom = nextBottom;
    }
    return static_cast<float>(kLongestFlight);
}

std::optional<float> Autopilot::RoadBelow(float x, float top) const {
    std::optional<float> highest;
    for (const Edge& edge : road_) {
        const float x0 = std::min(edge.from.x, edge.to.x);
        const float x1 = std::max(edge.from.x, edge.to.x);
        if (x < x0 || x > x1 || x1 - x0 < 1e-6f) {
            continue;
        }
        const float y =
            engine::Lerp(edge.from.y, edge.to.y, (x - edge.from.x) / (edge.to.x - edge.from.x));
        if (y <= top && (!highest || y > *highest)) {
            highest = y;
        }
    }
    return highest;
}
