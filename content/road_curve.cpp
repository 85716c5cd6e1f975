// Each corner becomes a quadratic Bezier curve with the corner as its control point: it is
// tangent to both segments, and since the control points' x increase, so does the curve's.

#include "content/road_curve.h"

#include <algorithm>
#include <cmath>

namespace content {
namespace {

using engine::Vec2;

/// Curve pieces about this long.
constexpr float kCurveStep = 0.25f;

Vec2 Unit(Vec2 v) {
    return v / v.Length();
}

void Append(std::vector<Vec2>& out, Vec2 point) {
    if (out.empty() || (point - out.back()).Length() >= kMinRoadStep) {
        out.push_back(point);
    }
}

}  // namespace

std::vector<Vec2> RoundCorners(const std::vector<Vec2>& points, float distance) {
    if (distance <= 0.0f || points.size() < 3) {
        return points;
    }
    std::vector<Vec2> out{points.front()};
    for (std::size_t i = 1; i + 1 < points.size(); ++i) {
        const Vec2 before = points[i - 1], corner = points[i], after = points[i + 1];
        const Vec2 in = corner - before, outward = after - corner;
        const float d = std::min({distance, 0.5f * in.Length(), 0.5f * outward.Length()});
        const Vec2 from = corner - Unit(in) * d, to = corner + Unit(outward) * d;
        const int steps = std::max(2, static_cast<int>(std::ceil(2.0f * d / kCurveStep)));
        for (int s = 0; s <= steps; ++s) {
            const float t = static_cast<float>(s) / static_cast<float>(steps);
            const float u = 1.0f - t;
            Append(out, from * (u * u) + corner * (2.0f * u * t) + to * (t * t));
        }
    }
    // The end stays exact: it replaces a curve point that came too close to it.
    if ((points.back() - out.back()).Length() < kMinRoadStep) {
        out.pop_back();
    }
    out.push_back(points.back());
    return out;
}

}  // namespace content
