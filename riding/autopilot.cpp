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
#include "engine/ui/panel_group.h"
#include "engine/ui/rect_node.h"
#include "progress/game_status.h"
#include "riding/player_controller.h"

namespace {

using State = GameStatus::GameState;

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

/// The game's shop, as the player finds it.
namespace shop {
constexpr const char* kEnter = "ButtonShop";
constexpr const char* kLeave = "SHOP_CGBack";
constexpr const char* kGameOverMenu = "ButtonMenu";
/// Frames a released carousel takes to settle, and the distance between its items.
constexpr int kSettleFrames = 60;
constexpr float kItemSpacing = 320.0f;
constexpr int kDragSteps = 8;

/// The four purchases in turn: a carousel's centred item, or a page's random one.
struct Purchase {
    bool page;
    const char* open;     // the page's button, or the carousel
    const char* buy;      // the buy button
    const char* close;    // the pop-up the purchase shows
    const char* back;     // the page's way back
    const char* forSale;  // shown while something of the kind is not owned
};
constexpr Purchase kPurchases[] = {
    {false, "BikeScroll", "BuyBikeBtn", "ConfirmClose", nullptr, "BuyBikeBtn"},
    {false, "ThemeScroll", "BuyThemeBtn", "ConfirmClose", nullptr, "BuyThemeBtn"},
    {true, "ButtonBikePage", "BuyRandomBike", "NewBikeClose", "BikePageBack", "BuyBikeBtn"},
    {true, "ButtonThemePage", "BuyRandomTheme", "NewThemeClose", "ThemePageBack", "BuyThemeBtn"},
};
constexpr int kKinds = 4;
/// A carousel is dragged through its items at most this often looking for one not owned.
constexpr int kMostDrags = 14;
}  // namespace shop

engine::SceneObject* FindShown(const engine::Engine& engine, const std::string& name) {
    const auto* events = engine.GetSystem<engine::EventSystem>();
    engine::SceneObject* element = events ? events->FindElement(name) : nullptr;
    if (!element) {
        return nullptr;
    }
    const engine::PanelGroup::State state = engine::PanelGroup::StateAt(*element);
    return state.alpha > 0.0f && state.interactable ? element : nullptr;
}

/// Whether the UI shows an element of that name that a tap can reach: active, its panel groups
/// interactable and not fully transparent.
bool IsShown(const engine::Engine& engine, const std::string& name) {
    return FindShown(engine, name) != nullptr;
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

    if (!queued_.empty()) {
        input.events.push_back(queued_.front());
        queued_.erase(queued_.begin());
        return input;
    }

    Want want = Want::Release;
    const std::string* button = nullptr;
    std::string shopButton;
    const bool frozen = engine.GetTime().TimeScale() <= 0.0f;
    if (GameStatus::gameState != State::GAME && GameStatus::gameState != State::PAUSE) {
        raceTime_ = 0.0;
    }
    if (GameStatus::gameState == State::GAME || GameStatus::gameState == State::TUTORIAL) {
        shopped_ = false;  // a race: the next game-over screen may lead to the shop again
    }
    for (const std::string& closer : options_.advertClosers) {
        if (IsShown(engine, closer)) {
            want = Want::Tap;
            button = &closer;
        }
    }
    if (!button) {
        switch (GameStatus::gameState) {
            case State::MENU:
                want = Want::Tap;
                if (WantsToShop() && IsShown(engine, shop::kEnter)) {
                    shopButton = shop::kEnter;
                    attempted_ = false;
                    drags_ = 0;
                    button = &shopButton;
                } else {
                    button = IsShown(engine, options_.menuPlayButton) ? &options_.menuPlayButton
                                                                      : &options_.playButton;
                }
                break;
            case State::DEAD:
                if (!PlayerController::isDead) {  // the game-over screen is up
                    want = Want::Tap;
                    if (WantsToShop() && IsShown(engine, shop::kGameOverMenu)) {
                        shopButton = shop::kGameOverMenu;
                        button = &shopButton;
                    } else {
                        button = &options_.replayButton;
                    }
                }
                break;
            case State::SHOP:
                if (const char* next = Shop(engine)) {
                    want = Want::Tap;
                    shopButton = next;
                    button = &shopButton;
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

bool Autopilot::WantsToShop() const {
    return options_.shops && !shopped_ && !soldOut_ && GameStatus::GEMS >= options_.price;
}

const char* Autopilot::Shop(const engine::Engine& engine) {
    if (tapCooldown_ > 0) {  // a tap or a drag is still taking effect
        return nullptr;
    }
    for (const shop::Purchase& p : shop::kPurchases) {
        if (IsShown(engine, p.close)) {
            return p.close;
        }
    }
    const shop::Purchase& purchase = shop::kPurchases[purchaseKind_];
    for (const shop::Purchase& p : shop::kPurchases) {
        if (p.back && IsShown(engine, p.back)) {
            // On a page: its one purchase, then back to the shop.
            if (&p == &purchase && !attempted_ && GameStatus::GEMS >= options_.price) {
                attempted_ = true;
                purchaseKind_ = (purchaseKind_ + 1) % shop::kKinds;
                return p.buy;
            }
            return p.back;
        }
    }
    shopped_ = true;
    if (!IsShown(engine, shop::kPurchases[0].forSale) &&
        !IsShown(engine, shop::kPurchases[1].forSale)) {
        soldOut_ = IsShown(engine, shop::kLeave);
    }
    if (attempted_ || soldOut_ || GameStatus::GEMS < options_.price) {
        return shop::kLeave;
    }
    if (!IsShown(engine, purchase.forSale)) {  // nothing of this kind left: the next kind
        purchaseKind_ = (purchaseKind_ + 1) % shop::kKinds;
        return nullptr;
    }
    if (purchase.page) {
        return purchase.open;
    }
    // The carousel's centred item is owned while its buy button shows no gem.
    if (IsShown(engine, std::string(purchase.buy) + "Gem")) {
        attempted_ = true;
        purchaseKind_ = (purchaseKind_ + 1) % shop::kKinds;
        return purchase.buy;
    }
    if (drags_ >= shop::kMostDrags) {
        attempted_ = true;
        return shop::kLeave;
    }
    DragCarousel(engine, purchase.open, drags_ / (shop::kMostDrags / 2) % 2 == 0);
    ++drags_;
    return nullptr;
}

void Autopilot::DragCarousel(const engine::Engine& engine, const std::string& carousel,
                             bool forwards) {
    engine::SceneObject* view = FindShown(engine, carousel);
    const auto* rect = view ? view->GetComponent<engine::RectNode>() : nullptr;
    if (!rect || held_) {
        return;
    }
    // Forwards the content moves left: the finger goes from right to left of the centre.
    const engine::Vec2 centre = rect->WorldRect().Center();
    const float half = 0.5f * shop::kItemSpacing * (forwards ? 1.0f : -1.0f);
    const engine::Vec2 from{centre.x + half, centre.y};
    const engine::Vec2 to{centre.x - half, centre.y};
    queued_.push_back(Pointer(engine::InputEvent::Type::PointerDown, from));
    for (int step = 1; step <= shop::kDragSteps; ++step) {
        queued_.push_back(Pointer(engine::InputEvent::Type::PointerMove,
                                  engine::Lerp(from, to, float(step) / shop::kDragSteps)));
    }
    queued_.push_back(Pointer(engine::InputEvent::Type::PointerUp, to));
    tapCooldown_ = shop::kDragSteps + 2 + shop::kSettleFrames;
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
