/*
 * Plays every tween as a sequence, a single one being a sequence of one step. LateFrame advances
 * the runs in running_, and Advance carries one run through as many steps as its time covers.
 * Kills and completions only set flags; finished and killed runs are erased after the loop, so
 * references into the list stay valid while handlers run.
 */
#include "engine/tween/tween_system.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/app/engine.h"

namespace engine {

namespace {
// A step ends this close to its duration, so that summed frame times reach it.
constexpr double kEndTolerance = 1e-6;
}  // namespace

TweenId TweenSystem::Play(Tween tween, TweenTime time) {
    return Play(Sequence{}.Then(std::move(tween)), time);
}

TweenId TweenSystem::Play(Sequence sequence, TweenTime time) {
    for (Tween& step : sequence.steps_) {
        if (!std::isfinite(step.seconds_) || step.seconds_ < 0.0f) {
            engine_.GetLog().Error("tween: a duration of " + std::to_string(step.seconds_) +
                                   " seconds is played as 0");
            step.seconds_ = 0.0f;
        }
    }
    const TweenId id = nextId_++;
    (updating_ ? playedDuringUpdate_ : running_)
        .push_back({id, std::move(sequence.steps_), std::move(sequence.onComplete_), time});
    return id;
}

template <typename Fn>
void TweenSystem::ForEachLive(Fn fn) {
    for (auto* list : {&running_, &playedDuringUpdate_}) {
        for (Running& run : *list) {
            if (!run.killed && !run.finished) {
                fn(run);
            }
        }
    }
}

void TweenSystem::Kill(TweenId id) {
    // The flag is only ever raised here, so a run that does not match is left as it was.
    ForEachLive([id](Running& run) { run.killed = run.killed || run.id == id; });
}

void TweenSystem::Kill(const UiComponent& target) {
    ForEachLive([&target](Running& run) {
        // Counts from the current step, so a sequence that is already past its steps on the target
        // plays on.
        for (std::size_t i = run.step; i < run.steps.size(); ++i) {
            run.killed = run.killed || run.steps[i].Targets(target);
        }
    });
}

bool TweenSystem::IsPlaying(TweenId id) const {
    for (const auto* list : {&running_, &playedDuringUpdate_}) {
        for (const Running& run : *list) {
            if (run.id == id) {
                // A killed run can still be in the list until the next LateFrame, so the flags
                // decide, not its presence.
                return !run.killed && !run.finished;
            }
        }
    }
    return false;
}

int TweenSystem::PlayingCount() const {
    int count = 0;
    for (const auto* list : {&running_, &playedDuringUpdate_}) {
        count += static_cast<int>(std::count_if(
            list->begin(), list->end(), [](const Running& r) { return !r.killed && !r.finished; }));
    }
    return count;
}

void TweenSystem::LateFrame() {
    const Time& time = engine_.GetTime();
    updating_ = true;
    // Completions may play tweens (they wait in playedDuringUpdate_), so running_ keeps its
    // storage while this loop holds references into it.
    for (Running& run : running_) {
        if (!run.killed && !run.finished) {
            Advance(run,
                    run.time == TweenTime::Scaled ? time.DeltaTime() : time.UnscaledDeltaTime());
        }
    }
    updating_ = false;
    std::erase_if(running_, [](const Running& r) { return r.killed || r.finished; });
    for (Running& run : playedDuringUpdate_) {
        // A run both played and killed during the same update is dropped here without having
        // moved.
        if (!run.killed) {
            running_.push_back(std::move(run));
        }
    }
    playedDuringUpdate_.clear();
}

void TweenSystem::Advance(Running& run, double seconds) {
    while (run.step < run.steps.size()) {
        Tween& tween = run.steps[run.step];
        if (!tween.TargetAlive()) {
            run.killed = true;  // the target is gone: end without completing
            return;
        }
        if (!run.begun) {
            tween.Begin();
            // Marks the start value as taken, so that later frames keep blending from it and not
            // from the moved value.
            run.begun = true;
            run.elapsed = 0.0;
        }
        run.elapsed += seconds;
        const double duration = tween.seconds_;
        // A duration of 0 is done at once, so the division below is not reached with it.
        const bool done = run.elapsed + kEndTolerance >= duration;
        tween.Apply(done ? 1.0f
                         : Evaluate(tween.ease_, static_cast<float>(run.elapsed / duration)));
        if (!done) {
            return;
        }
        // A step of 0.1 seconds with 0.12 elapsed passes 0.02 on to the next step.
        seconds = std::max(run.elapsed - duration, 0.0);
        run.begun = false;
        ++run.step;
        // The handler is moved to a local first, which keeps it alive for the whole call.
        if (auto stepDone = std::move(tween.onComplete_)) {
            stepDone();
            // The handler may have killed its own run; without this check the next step would
            // still begin.
            if (run.killed) {
                return;
            }
        }
    }
    // Set before the completion runs, so IsPlaying already answers false inside it.
    run.finished = true;
    if (run.onComplete) {
        run.onComplete();
    }
}

}  // namespace engine
