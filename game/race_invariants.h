#pragma once
// A diagnostic watch over the game scene: at the end of every frame it checks the rules a player
// relies on and writes an error line for each one broken ("invariant broken: frame N: ..."):
//  - during a race (GAME) the road reaches ahead of the bike;
//  - a bike below the road (PlayerController::fallDepth) is not still racing;
//  - outside a run, every gem balance on screen equals the stored balance;
//  - while paused nothing moves or counts: the bike, scaled time, score and gems stand still.
// Switched on by the flow tests and by the binary's --check-invariants. Main thread only.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/app/engine_system.h"
#include "engine/scene/math.h"

namespace engine {
class Engine;
}

class RaceInvariants : public engine::EngineSystem {
public:
    /// The road's front must lie at least this far ahead of the bike during a race.
    static constexpr float kRoadAhead = 10.0f;
    /// At most this many broken rules are kept (all are logged).
    static constexpr std::size_t kKeptViolations = 100;

    explicit RaceInvariants(engine::Engine& engine);
    /// Adds a watch to the engine, whose end-of-run report then counts the broken rules
    /// ("invariantsBroken").
    static RaceInvariants& Install(engine::Engine& engine);

    void EndFrame() override;

    /// The broken rules kept so far, one line each, and how many there were in all.
    const std::vector<std::string>& Violations() const { return violations_; }
    std::int64_t ViolationCount() const { return count_; }

private:
    /// What must stand still while paused.
    struct Still {
        engine::Vec2 bike;
        float angle = 0.0f;
        double scaledTime = 0.0;
        std::int32_t score = 0;
        std::int32_t gems = 0;
        std::int32_t runGems = 0;
        bool operator==(const Still&) const = default;
    };

    void CheckRoadAhead();
    void CheckFall();
    void CheckBalanceShown();
    void CheckPaused();
    Still Now() const;
    void Broken(const std::string& rule);

    engine::Engine& engine_;
    std::optional<Still> paused_;
    std::vector<std::string> violations_;
    std::int64_t count_ = 0;
};
