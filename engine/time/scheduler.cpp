// Due times compare with a tolerance of a microsecond, so that a delay given as a float (0.1f is
// a little over 0.1) does not slip a frame.
//
// Tasks are never destroyed while a pass iterates over them: stopping only marks a task, and
// Sweep() destroys marked and finished tasks once no routine is executing. New tasks started
// during the routine point are parked and join after it.

#include "engine/time/scheduler.h"

#include <algorithm>
#include <exception>

#include "engine/log/log.h"
#include "engine/time/time.h"

namespace engine {

namespace {
constexpr double kTolerance = 1e-6;
}

namespace routine_detail {
double ScaledNow(const Scheduler& s) {
    return s.GetTime().TimeSinceStart();
}
double RealNow(const Scheduler& s) {
    return s.GetTime().RealTimeSinceStart();
}
std::int64_t FrameNow(const Scheduler& s) {
    return s.GetTime().FrameCount();
}
std::uint64_t FixedStepNow(const Scheduler& s) {
    return s.FixedStepCount();
}
}  // namespace routine_detail

// One started routine; it owns the coroutine frame and destroys it with itself. The owner serves
// only as a key to compare. While running is set, Sweep must not delete the task.
struct Scheduler::Task {
    std::uint64_t id;
    Behaviour* owner;
    Routine::Handle handle;
    bool stopped = false;
    bool running = false;

    ~Task() {
        if (handle) {
            handle.destroy();
        }
    }
};

Scheduler::Scheduler(const Time& time, Log& log) : time_(time), log_(log) {}
Scheduler::~Scheduler() = default;

// Runs nothing yet: the coroutine is suspended at its beginning and, waiting for None, is first
// resumed at a routine point, never after a fixed step. An empty Routine yields the handle 0 and
// no task.
RoutineHandle Scheduler::Start(Behaviour* owner, Routine routine) {
    auto task = std::make_unique<Task>();
    task->id = nextId_++;
    task->owner = owner;
    task->handle = routine.Release();
    if (!task->handle) {
        return {};
    }
    // The awaitables read the clock through this pointer, so it must be set before the first
    // resume.
    task->handle.promise().scheduler = this;
    task->handle.promise().wait = routine_wait::None{};
    RoutineHandle h{task->id};
    (inRoutinePoint_ ? startedDuringPoint_ : tasks_).push_back(std::move(task));
    return h;
}

// Safe for a routine to call on itself: its task is only marked, and the Sweep at the end of the
// pass deletes it. A handle that matches no task changes nothing.
void Scheduler::Stop(RoutineHandle handle) {
    for (auto* list : {&tasks_, &startedDuringPoint_}) {
        for (auto& t : *list) {
            if (t->id == handle.id) {
                t->stopped = true;
            }
        }
    }
    Sweep();
}

void Scheduler::StopAll(const Behaviour* owner) {
    for (auto* list : {&tasks_, &startedDuringPoint_}) {
        for (auto& t : *list) {
            if (t->owner == owner) {
                t->stopped = true;
            }
        }
    }
    Sweep();
}

bool Scheduler::IsRunning(RoutineHandle handle) const {
    for (const auto* list : {&tasks_, &startedDuringPoint_}) {
        for (const auto& t : *list) {
            if (t->id == handle.id) {
                return !t->stopped && !t->handle.done();
            }
        }
    }
    return false;
}

int Scheduler::RoutineCount() const {
    int n = 0;
    for (const auto* list : {&tasks_, &startedDuringPoint_}) {
        for (const auto& t : *list) {
            n += (!t->stopped && !t->handle.done()) ? 1 : 0;
        }
    }
    return n;
}

void Scheduler::Schedule(Behaviour* owner, std::string name, std::function<void()> call,
                         double delay) {
    // A negative delay counts as zero.
    double due = time_.TimeSinceStart() + std::max(0.0, delay);
    // Calls made during the routine point wait at least for the next frame's point.
    calls_.push_back(
        {owner, std::move(name), std::move(call), due, nextCallOrder_++, inRoutinePoint_});
}

// An empty name cancels all calls of the owner, which ForgetOwner relies on.
void Scheduler::Cancel(const Behaviour* owner, std::string_view name) {
    std::erase_if(calls_, [&](const Call& c) {
        return c.owner == owner && (name.empty() || c.name == name);
    });
}

bool Scheduler::IsScheduled(const Behaviour* owner, std::string_view name) const {
    return std::any_of(calls_.begin(), calls_.end(),
                       [&](const Call& c) { return c.owner == owner && c.name == name; });
}

void Scheduler::ForgetOwner(const Behaviour* owner) {
    Cancel(owner, {});
    StopAll(owner);
}

bool Scheduler::Ready(const Task& task, bool fixedPhase) const {
    using namespace routine_wait;
    const Any& w = task.handle.promise().wait;
    if (fixedPhase) {
        const auto* f = std::get_if<FixedStep>(&w);
        // AfterFixedStep counts up before it asks: a routine that began waiting at count 7 is
        // ready when the count is 8.
        return f && fixedSteps_ > f->step;
    }
    if (std::holds_alternative<None>(w)) {
        return true;
    }
    if (const auto* s = std::get_if<ScaledUntil>(&w)) {
        return time_.TimeSinceStart() + kTolerance >= s->time;
    }
    if (const auto* r = std::get_if<RealUntil>(&w)) {
        return time_.RealTimeSinceStart() + kTolerance >= r->time;
    }
    if (const auto* f = std::get_if<AfterFrame>(&w)) {
        // Strictly greater, so a wait begun in frame 20 ends in frame 21 at the earliest, even if
        // this point checks it again.
        return time_.FrameCount() > f->frame;
    }
    if (const auto* u = std::get_if<Until>(&w)) {
        // An empty condition is tested first because calling it would throw; such a routine stays
        // suspended until it is stopped.
        return u->condition && u->condition();
    }
    return false;
}

void Scheduler::Resume(Task& task) {
    task.running = true;
    // Cleared before resuming, as the next co_await inside the routine writes its own wait here.
    task.handle.promise().wait = routine_wait::None{};
    task.handle.resume();
    task.running = false;
    // The promise has caught whatever escaped the routine; it is rethrown here only to get at its
    // message. One failing routine is logged and stopped, and the others go on.
    if (auto error = std::exchange(task.handle.promise().error, nullptr)) {
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            log_.Write(LogKind::Exception, std::string("routine failed: ") + e.what());
        } catch (...) {
            log_.Write(LogKind::Exception, "routine failed with an unknown exception");
        }
        task.stopped = true;
    }
}

void Scheduler::AfterFixedStep() {
    ++fixedSteps_;
    // By index, because a resumed routine may start others, which join tasks_ directly here. Those
    // wait for None and are not ready in this phase. The reference t stays valid, as tasks are
    // allocated one by one.
    for (std::size_t i = 0; i < tasks_.size(); ++i) {
        Task& t = *tasks_[i];
        if (!t.stopped && !t.handle.done() && Ready(t, true)) {
            Resume(t);
        }
    }
    Sweep();
}

void Scheduler::RunRoutinePoint() {
    inRoutinePoint_ = true;
    // Scheduled calls: take the due ones out first, so a call may schedule or cancel others.
    const double now = time_.TimeSinceStart() + kTolerance;
    std::vector<Call> due;
    std::erase_if(calls_, [&](Call& c) {
        if (!c.waitsForNextPoint && c.due <= now) {
            due.push_back(std::move(c));
            return true;
        }
        return false;
    });
    // Earliest due time first, then order of scheduling: a call due at 1.5 runs before one due at
    // 2.0 that was scheduled earlier.
    std::stable_sort(due.begin(), due.end(), [](const Call& a, const Call& b) {
        return a.due != b.due ? a.due < b.due : a.order < b.order;
    });
    for (Call& c : due) {
        c.call();
    }
    // Routines started by the calls above or by other routines are parked in startedDuringPoint_,
    // so they first run at the next point.
    for (std::size_t i = 0; i < tasks_.size(); ++i) {
        Task& t = *tasks_[i];
        if (!t.stopped && !t.handle.done() && Ready(t, false)) {
            Resume(t);
        }
    }
    inRoutinePoint_ = false;
    for (Call& c : calls_) {
        c.waitsForNextPoint = false;
    }
    for (auto& t : startedDuringPoint_) {
        tasks_.push_back(std::move(t));
    }
    startedDuringPoint_.clear();
    Sweep();
}

// Deletes nothing while a routine is executing, because that routine's frame or the list being
// walked could be hit. The Sweep that closes each pass catches up. Parked tasks are never running,
// so checking tasks_ is enough.
void Scheduler::Sweep() {
    auto finished = [](const std::unique_ptr<Task>& t) {
        return !t->running && (t->stopped || t->handle.done());
    };
    if (std::any_of(tasks_.begin(), tasks_.end(), [](const auto& t) { return t->running; })) {
        return;  // a routine is executing: destroy nothing under its feet
    }
    std::erase_if(tasks_, finished);
    std::erase_if(startedDuringPoint_, finished);
}

}  // namespace engine
