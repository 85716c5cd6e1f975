#pragma once
// Rounds the corners of a road line, so that wheels roll over a change of slope instead of
// hitting a kink.

#include <vector>

#include "engine/scene/math.h"

namespace content {

/// The smallest step in x between the points a chunk file gives for a road, and the smallest
/// distance between neighbouring points of a rounded road.
inline constexpr float kMinRoadStep = 0.05f;

/// Replaces every inner corner of `points` (x increasing by at least kMinRoadStep) by a curve that
/// leaves the line `distance` before the corner and meets the next segment `distance` after it
/// (less where a segment is short: at most half its length). The ends stay exactly where they
/// are, x keeps increasing and neighbouring points stay at least kMinRoadStep apart. A distance of
/// 0 keeps the line as it is.
std::vector<engine::Vec2> RoundCorners(const std::vector<engine::Vec2>& points, float distance);

}  // namespace content
