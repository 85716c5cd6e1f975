#pragma once
// Plays tweens of UI values (see tween.h) in the frame's LateFrame step, after the routines. A
// tween counts scaled time unless played with TweenTime::Real, so time scale 0 freezes it.
//
// Structural changes:
//  - a tween played outside the update makes its first step in the next update (this frame's,
//    when played before it); one played while tweens update (from a completion) makes its first
//    step in the next frame's update;
//  - Kill takes effect at once, also during the update: the killed tween does not move again and
//    its completions do not run;
//  - a tween whose target has been destroyed ends silently at its next step.
// Main thread only.

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/app/engine_system.h"
#include "engine/tween/tween.h"

namespace engine {

class Engine;
class UiComponent;

enum class TweenTime { Scaled, Real };

/// Names a played tween or sequence; 0 is never used.
using TweenId = std::uint64_t;

class TweenSystem : public EngineSystem {
public:
    explicit TweenSystem(Engine& engine) : engine_(engine) {}

    /// A negative or non-finite duration writes an error line and is played as 0.
    TweenId Play(Tween tween, TweenTime time = TweenTime::Scaled);
    /// An empty sequence completes at its first step.
    TweenId Play(Sequence sequence, TweenTime time = TweenTime::Scaled);

    void Kill(TweenId id);
    /// Kills every tween of `target`, and every sequence with a step on it still to finish,
    /// without completing them.
    void Kill(const UiComponent& target);

    bool IsPlaying(TweenId id) const;
    int PlayingCount() const;

    void LateFrame() override;

private:
    struct Running {
        TweenId id;
        std::vector<Tween> steps;
        std::function<void()> onComplete;
        TweenTime time;
        std::size_t step = 0;
        double elapsed = 0.0;  // in the current step
        bool begun = false;    // the current step has taken its start value
        bool killed = false;
        bool finished = false;
    };
    void Advance(Running& run, double seconds);
    template <typename Fn>
    void ForEachLive(Fn fn);

    Engine& engine_;
    std::vector<Running> running_;
    std::vector<Running> playedDuringUpdate_;
    TweenId nextId_ = 1;
    bool updating_ = false;
};

}  // namespace engine
