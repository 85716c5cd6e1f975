#pragma once
// How std::async starts work meant for another thread: on a thread of its own where the platform
// has threads; in the browser build, which has none, when its result is first waited for
// (std::launch::async would wait there for a thread that can never start).

#include <future>

namespace engine {

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
inline constexpr std::launch kBackgroundLaunch = std::launch::deferred;
#else
inline constexpr std::launch kBackgroundLaunch = std::launch::async;
#endif

}  // namespace engine
