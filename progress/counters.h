#pragma once
// Arithmetic of the stored counters (the gem balance, races, scores, flips, unlocks): 32-bit
// integers that stop at their limits instead of wrapping round, so that a balance or a statistic
// at the top of its range stays there rather than turning negative and being stored so.

#include <algorithm>
#include <cstdint>
#include <limits>

/// `value` + `delta`, held within the 32-bit range. `delta` is 64-bit so that a difference of two
/// counters can be passed without overflowing on the way.
constexpr std::int32_t SaturatingAdd(std::int32_t value, std::int64_t delta) {
    using Limits = std::numeric_limits<std::int32_t>;
    constexpr std::int64_t kMax = Limits::max(), kMin = Limits::min();
    // |delta| beyond the 32-bit range would overflow the sum below; the result is a limit anyway.
    const std::int64_t step = std::clamp(delta, kMin - kMax, kMax - kMin);
    return static_cast<std::int32_t>(std::clamp(std::int64_t{value} + step, kMin, kMax));
}
