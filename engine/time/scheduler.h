#pragma once
// Runs timed routines and scheduled calls for behaviours. Main thread only.
//
// When things run, within the frame (see engine/app/engine.h for the whole order):
//  - right after each fixed step: routines waiting for the next fixed step;
//  - at the routine point, after the per-frame handlers: first the scheduled calls that are due
//    (earliest first, then in the order they were scheduled), then the routines whose wait is
//    over (in the order they were started).
// Routines and calls scheduled while the routine point runs wait for the next frame's point.
// A routine that throws is ended and the exception is written to the log.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/time/routine.h"

namespace engine {

class Behaviour;
class Log;
class Time;

class Scheduler {
public:
    Scheduler(const Time& time, Log& log);
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    /// Takes the routine over; it is destroyed when it finishes, is stopped or its owner goes.
    /// owner may be nullptr for routines that belong to the host itself: those run until they
    /// finish or are stopped, and what they refer to must outlive them.
    RoutineHandle Start(Behaviour* owner, Routine routine);
    void Stop(RoutineHandle handle);
    void StopAll(const Behaviour* owner);
    bool IsRunning(RoutineHandle handle) const;
    int RoutineCount() const;

    /// Runs call once, at the first routine point `delay` seconds of scaled time from now.
    void Schedule(Behaviour* owner, std::string name, std::function<void()> call, double delay);
    void Cancel(const Behaviour* owner, std::string_view name);  // empty name: every call
    bool IsScheduled(const Behaviour* owner, std::string_view name) const;

    /// Forgets everything the owner started; called when it is destroyed.
    void ForgetOwner(const Behaviour* owner);

    void AfterFixedStep();
    void RunRoutinePoint();

    const Time& GetTime() const { return time_; }
    std::uint64_t FixedStepCount() const { return fixedSteps_; }

private:
    struct Task;
    struct Call {
        Behaviour* owner;
        std::string name;
        std::function<void()> call;
        double due;
        std::uint64_t order;
        bool waitsForNextPoint;  // scheduled during the routine point
    };
    bool Ready(const Task& task, bool fixedPhase) const;
    void Resume(Task& task);
    void Sweep();

    const Time& time_;
    Log& log_;
    std::vector<std::unique_ptr<Task>> tasks_;
    std::vector<std::unique_ptr<Task>> startedDuringPoint_;
    std::vector<Call> calls_;
    std::uint64_t nextId_ = 1;
    std::uint64_t nextCallOrder_ = 0;
    std::uint64_t fixedSteps_ = 0;
    bool inRoutinePoint_ = false;
};

}  // namespace engine
