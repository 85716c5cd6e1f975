/*
 * Checks that rounding a road line keeps its ends, moves forward in steps that are not too short
 * and turns gently, and that a line with nothing to round comes back unchanged.
 */
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "content/road_curve.h"

namespace {

using engine::Vec2;

float SlopeDegrees(Vec2 a, Vec2 b) {
    return std::atan2(b.y - a.y, b.x - a.x) * engine::kRadToDeg;
}

// The climb from (-4, 0) to (0, 2) is about 26.6 degrees, so the raw corners would fail the 15
// degree limit. The top is only 0.5 long, which leaves little room between its two corners at the
// larger distances.
TEST(RoadCurveTest, CornersBecomeCurvesThatKeepTheEndsAndTurnInSmallSteps) {
    const std::vector<Vec2> ramp{{-10, 0}, {-4, 0}, {0, 2}, {0.5f, 2}, {10, 0}};
    for (float distance : {0.5f, 1.5f, 5.0f}) {
        SCOPED_TRACE(distance);
        const std::vector<Vec2> curve = content::RoundCorners(ramp, distance);
        EXPECT_EQ(curve.front(), ramp.front());
        EXPECT_EQ(curve.back(), ramp.back());
        for (std::size_t i = 1; i < curve.size(); ++i) {
            // Strictly growing x also keeps the slopes between -90 and 90 degrees, so their
            // difference cannot wrap around.
            EXPECT_GT(curve[i].x, curve[i - 1].x);
            EXPECT_GE((curve[i] - curve[i - 1]).Length(), content::kMinRoadStep * 0.999f);
            if (i >= 2) {
                // No kink: a wheel meets slopes that change by a few degrees at a time.
                EXPECT_LT(std::abs(SlopeDegrees(curve[i - 1], curve[i]) -
                                   SlopeDegrees(curve[i - 2], curve[i - 1])),
                          15.0f)
                    << "at " << curve[i - 1].x;
            }
        }
    }
}

TEST(RoadCurveTest, NoDistanceOrNoCornerLeavesTheLineAlone) {
    const std::vector<Vec2> ramp{{-10, 0}, {0, 2}, {10, 0}};
    EXPECT_EQ(content::RoundCorners(ramp, 0.0f), ramp);
    const std::vector<Vec2> flat{{-10, 0}, {10, 0}};
    EXPECT_EQ(content::RoundCorners(flat, 2.0f), flat);
}

}  // namespace
