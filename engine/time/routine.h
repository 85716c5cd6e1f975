#pragma once
// Timed routines: C++20 coroutines that the Scheduler resumes at fixed moments of the frame.
//
//   Routine Blink(Image& image) {
//       for (;;) {
//           image.SetAlpha(0.0f);
//           co_await WaitSeconds{0.5f};      // scaled time: frozen at time scale 0
//           image.SetAlpha(1.0f);
//           co_await WaitRealSeconds{0.5f};  // real time
//       }
//   }
//   StartRoutine(Blink(image));
//
// A Routine owns its coroutine frame; once started, the Scheduler owns it. The awaitables below
// can only be awaited inside a Routine.

#include <cstdint>
#include <exception>
#include <functional>
#include <utility>
#include <variant>

#if __has_include(<coroutine>)
#include <coroutine>
namespace engine::coro {
using std::coroutine_handle;
using std::suspend_always;
}  // namespace engine::coro
#else
// libc++ 13 (emscripten 3.1.6) has the coroutine library only as the Coroutines TS, which clang 14
// still accepts for C++20 coroutines.
#include <experimental/coroutine>
namespace engine::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
}  // namespace engine::coro
#endif

namespace engine {

class Scheduler;

namespace routine_wait {
struct None {};
struct ScaledUntil {
    double time;
};
struct RealUntil {
    double time;
};
struct AfterFrame {
    std::int64_t frame;
};
struct FixedStep {
    std::uint64_t step;
};
struct Until {
    std::function<bool()> condition;
};
using Any = std::variant<None, ScaledUntil, RealUntil, AfterFrame, FixedStep, Until>;
}  // namespace routine_wait

class [[nodiscard]] Routine {
public:
    struct promise_type {
        Scheduler* scheduler = nullptr;
        routine_wait::Any wait;
        std::exception_ptr error;

        Routine get_return_object() {
            return Routine(coro::coroutine_handle<promise_type>::from_promise(*this));
        }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = coro::coroutine_handle<promise_type>;

    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    bool Done() const { return !handle_ || handle_.done(); }
    Handle Release() { return std::exchange(handle_, {}); }

private:
    explicit Routine(Handle handle) : handle_(handle) {}
    void Reset() {
        if (handle_) {
            handle_.destroy();
            handle_ = {};
        }
    }
    Handle handle_;
};

/// Identifies a started routine; 0 is no routine.
struct RoutineHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

namespace routine_detail {
/// Shared base of the awaitables: always suspends and records what to wait for.
template <typename Derived>
struct Awaitable {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) {
        h.promise().wait = static_cast<Derived*>(this)->Wait(*h.promise().scheduler);
    }
    void await_resume() const noexcept {}
};
double ScaledNow(const Scheduler& s);
double RealNow(const Scheduler& s);
std::int64_t FrameNow(const Scheduler& s);
std::uint64_t FixedStepNow(const Scheduler& s);
}  // namespace routine_detail

/// Waits the given seconds of scaled time (frozen while the time scale is 0).
struct WaitSeconds : routine_detail::Awaitable<WaitSeconds> {
    explicit WaitSeconds(double s) : seconds(s) {}
    double seconds;
    routine_wait::Any Wait(const Scheduler& s) const {
        return routine_wait::ScaledUntil{routine_detail::ScaledNow(s) + seconds};
    }
};

/// Waits the given seconds of real time, whatever the time scale.
struct WaitRealSeconds : routine_detail::Awaitable<WaitRealSeconds> {
    explicit WaitRealSeconds(double s) : seconds(s) {}
    double seconds;
    routine_wait::Any Wait(const Scheduler& s) const {
        return routine_wait::RealUntil{routine_detail::RealNow(s) + seconds};
    }
};

/// Resumes at the routine point of the next frame.
struct NextFrame : routine_detail::Awaitable<NextFrame> {
    routine_wait::Any Wait(const Scheduler& s) const {
        return routine_wait::AfterFrame{routine_detail::FrameNow(s)};
    }
};

/// Resumes right after the next fixed step (never while the time scale is 0).
struct NextFixedStep : routine_detail::Awaitable<NextFixedStep> {
    routine_wait::Any Wait(const Scheduler& s) const {
        return routine_wait::FixedStep{routine_detail::FixedStepNow(s)};
    }
};

/// Resumes at the first routine point at which the condition holds (checked once a frame).
struct WaitUntil : routine_detail::Awaitable<WaitUntil> {
    explicit WaitUntil(std::function<bool()> c) : condition(std::move(c)) {}
    std::function<bool()> condition;
    routine_wait::Any Wait(const Scheduler&) const { return routine_wait::Until{condition}; }
};

}  // namespace engine
