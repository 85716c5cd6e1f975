#pragma once
// Whether the platform has threads, and how std::async starts work meant for another thread: on
// a thread of its own where the platform has threads; in the browser build, which has none, when
// its result is first waited for (std::launch::async would wait there for a thread that can
// never start).

#include <future>

namespace engine {

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
/// Whether the platform can start a thread (std::thread's constructor throws where it cannot).
inline constexpr bool kPlatformHasThreads = false;
#else
inline constexpr bool kPlatformHasThreads = true;
#endif
inline constexpr std::launch kBackgroundLaunch =
    kPlatformHasThreads ? std::launch::async : std::launch::deferred;

}  // namespace engine
