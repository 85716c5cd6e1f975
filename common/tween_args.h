#pragma once
// The settings of a tween along a path, as a plain record that data files and the scene can
// fill: how fast it runs, whether and how it repeats, and its easing.

#include "engine/tween/ease.h"

/// How a tween repeats when it reaches its end.
enum class TweenLoop { None, Loop, PingPong };

struct TweenArgs {
    float speed = 0.7f;
    TweenLoop loopType = TweenLoop::None;
    engine::Ease easeType = engine::Ease::Linear;
};
