#pragma once
// Easing curves for tweens: pure functions from normalized time to progress, 0 at 0 and 1 at 1.

namespace engine {

enum class Ease { Linear, InQuad, OutQuad, InOutQuad, InCubic, OutCubic, InOutCubic };

/// `t` is clamped to [0, 1].
float Evaluate(Ease ease, float t);

}  // namespace engine
