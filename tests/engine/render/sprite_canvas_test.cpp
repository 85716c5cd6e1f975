// The drawing API's geometry: polygons split into triangles that cover exactly their area, thick
// lines that cover what lies within half their width, and what a built sprite reports.

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "engine/render/sprite_canvas.h"
#include "engine/render/triangulate.h"

namespace {

using engine::Vec2;

// Half the cross product of two sides, so the sign gives the winding: (0,0), (1,0), (0,1) yields
// +0.5 and the same corners in reverse order yield -0.5. The tests below rely on that sign, both
// to spot clockwise triangles and to sum areas.
float TriangleArea(Vec2 a, Vec2 b, Vec2 c) {
    return engine::Cross(b - a, c - a) / 2.0f;
}

// Takes the side of each edge on which p lies. p is outside only if it lies strictly left of one
// edge and strictly right of another, so the test works for either winding, and a point exactly on
// an edge or corner counts as inside.
bool InTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    float d1 = engine::Cross(b - a, p - a), d2 = engine::Cross(c - b, p - b),
          d3 = engine::Cross(a - c, p - c);
    bool hasNeg = d1 < 0 || d2 < 0 || d3<0, hasPos = d1> 0 || d2 > 0 || d3 > 0;
    return !(hasNeg && hasPos);
}

// Reads the list as consecutive triples, so its size must be a multiple of three. An empty list
// covers nothing. Overlapping triangles go unnoticed here, which is why the polygon test also
// compares areas.
bool Covered(const std::vector<Vec2>& triangles, Vec2 p) {
    for (std::size_t i = 0; i < triangles.size(); i += 3) {
        if (InTriangle(p, triangles[i], triangles[i + 1], triangles[i + 2])) {
            return true;
        }
    }
    return false;
}

// Even-odd test: counts the edges that a ray from p towards +x crosses, so the winding of the
// outline doesn't matter. For p = (0,0) in the square from -1 to 1, the edge at x = 1 toggles the
// result and the one at x = -1 does not, leaving it inside.
bool InPolygon(const std::vector<Vec2>& poly, Vec2 p) {
    bool inside = false;
    for (std::size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        // The strict comparison puts a corner level with p on one side only, so two edges meeting
        // there are not both counted on a ray passing through. It also skips horizontal edges,
        // which keeps the division below from having a zero divisor.
        if ((poly[i].y > p.y) != (poly[j].y > p.y) &&
            p.x <
                (poly[j].x - poly[i].x) * (p.y - poly[i].y) / (poly[j].y - poly[i].y) + poly[i].x) {
            inside = !inside;
        }
    }
    return inside;
}

float DistanceToSegment(Vec2 p, Vec2 a, Vec2 b) {
    Vec2 d = b - a;
    // Repeated points make a segment of no length. Without this branch the projection would divide
    // zero by zero.
    if (engine::Dot(d, d) == 0.0f) {
        return (p - a).Length();
    }
    // t is where p projects onto the segment, held to its ends. With a = (0,0), b = (2,0) and p =
    // (3,1), t is 6/4, clamped to 1, and the distance is measured to b.
    float t = std::clamp(engine::Dot(p - a, d) / engine::Dot(d, d), 0.0f, 1.0f);
    return (p - (a + d * t)).Length();
}

float DistanceToPolygonEdge(const std::vector<Vec2>& poly, Vec2 p, bool closed) {
    // Starting from the first point gives a one-point polyline, which has no segments, its
    // distance to that point. The list must not be empty.
    float best = (p - poly[0]).Length();
    std::size_t segments = closed ? poly.size() : poly.size() - 1;
    for (std::size_t i = 0; i < segments; ++i) {
        // The modulo matters only for a closed outline, whose last segment runs back to point 0.
        best = std::min(best, DistanceToSegment(p, poly[i], poly[(i + 1) % poly.size()]));
    }
    return best;
}

/// Calls fn on a grid of points over [lo, hi].
template <typename Fn>
void ForGrid(Vec2 lo, Vec2 hi, float step, Fn fn) {
    // The coordinates are built by repeated addition, so rounding decides whether the last row or
    // column lands on hi.
    for (float y = lo.y; y <= hi.y; y += step) {
        for (float x = lo.x; x <= hi.x; x += step) {
            fn(Vec2{x, y});
        }
    }
}

struct PolygonCase {
    // Also serves as the parameter name in the test's full name, so it must be unique in the suite
    // and hold only letters, digits and underscores.
    std::string name;
    std::vector<Vec2> outline;
    // Always positive, whichever way the outline winds.
    float area;
};

/// Failures and test lists show the case by its name.
void PrintTo(const PolygonCase& c, std::ostream* out) {
    *out << c.name;
}

class TriangulateTest : public testing::TestWithParam<PolygonCase> {};

TEST_P(TriangulateTest, TrianglesCoverThePolygonExactly) {
    const PolygonCase& c = GetParam();
    std::vector<Vec2> triangles = engine::TriangulatePolygon(c.outline);
    // Stops the test here if the list is not whole triples, since the loops below read three
    // corners at a time.
    ASSERT_EQ(triangles.size() % 3, 0u);
    float sum = 0.0f;
    for (std::size_t i = 0; i < triangles.size(); i += 3) {
        float area = TriangleArea(triangles[i], triangles[i + 1], triangles[i + 2]);
        EXPECT_GE(area, 0.0f) << "triangle " << i / 3 << " is clockwise";
        sum += area;
    }
    // Equal area and every point inside covered (none outside) means no holes and no overlaps.
    EXPECT_NEAR(sum, c.area, 1e-4f);
    // The outlines wind both ways, so the sign is dropped before comparing.
    EXPECT_NEAR(std::abs(engine::SignedArea(c.outline)), c.area, 1e-4f);
    // The outlines lie within -3 to 3, so the grid reaches 0.1 beyond them and also tests points
    // outside.
    ForGrid({-3.1f, -3.1f}, {3.1f, 3.1f}, 0.07f, [&](Vec2 p) {
        // Points almost on the outline are left out: Covered counts an edge as inside, InPolygon
        // counts it on one side only, and rounding could tip either.
        if (DistanceToPolygonEdge(c.outline, p, true) < 1e-3f) {
            return;
        }
        EXPECT_EQ(Covered(triangles, p), InPolygon(c.outline, p)) << "at " << p.x << ", " << p.y;
    });
}

// The areas are worked out by hand. The L is a 3 by 1 foot plus a 1 by 2 upright, 5 in all; the
// comb is a 6 by 1 base plus three teeth of 1 by 2, 12 in all.
INSTANTIATE_TEST_SUITE_P(
    Outlines, TriangulateTest,
    testing::Values(PolygonCase{"SquareCcw", {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}, 4.0f},
                    PolygonCase{"SquareCw", {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}}, 4.0f},
                    PolygonCase{"LShape", {{0, 0}, {3, 0}, {3, 1}, {1, 1}, {1, 3}, {0, 3}}, 5.0f},
                    // A comb: three deep notches, each a reflex corner next to the ear candidates.
                    PolygonCase{"Comb",
                                {{-3, -1},
                                 {3, -1},
                                 {3, 2},
                                 {2, 2},
                                 {2, 0},
                                 {1, 0},
                                 {1, 2},
                                 {0, 2},
                                 {0, 0},
                                 {-1, 0},
                                 {-1, 2},
                                 {-2, 2},
                                 {-2, 0},
                                 {-3, 0}},
                                6.0f + 6.0f},
                    PolygonCase{"Star",
                                {{0, 3},
                                 {0.7f, 1},
                                 {3, 1},
                                 {1.2f, -0.5f},
                                 {2, -3},
                                 {0, -1.5f},
                                 {-2, -3},
                                 {-1.2f, -0.5f},
                                 {-3, 1},
                                 {-0.7f, 1}},
                                12.7f},
                    // Repeated and collinear corners are dropped, the area stays.
                    PolygonCase{
                        "RepeatsAndCollinear",
                        {{-1, -1}, {0, -1}, {0, -1}, {1, -1}, {1, 1}, {-1, 1}, {-1, 0}, {-1, -1}},
                        4.0f}),
    [](const auto& info) { return info.param.name; });

struct BadOutline {
    std::string name;
    std::vector<Vec2> outline;
    // Only a fragment of the expected exception text, so the rest of the wording may change
    // freely.
    std::string message;
};

// Two of the outlines have three listed points but still too few corners once repeats and
// collinear points go. The bow tie's first and third edges cross at (1,1), which makes its signed
// area zero.
TEST(TriangulateTest, RejectsOutlinesThatAreNotSimplePolygons) {
    const float nan = std::nanf("");
    const std::vector<BadOutline> cases = {
        {"empty", {}, "at least three distinct corners"},
        {"two corners", {{0, 0}, {1, 0}, {1, 0}}, "at least three distinct corners"},
        {"all on a line", {{0, 0}, {1, 0}, {2, 0}}, "at least three distinct corners"},
        {"bow tie", {{0, 0}, {2, 2}, {2, 0}, {0, 2}}, "crosses itself"},
        {"spike back along an edge", {{0, 0}, {2, 0}, {1, 0}, {1, 1}}, "crosses itself"},
        {"not a number", {{0, 0}, {1, nan}, {0, 1}}, "finite"},
    };
    for (const BadOutline& c : cases) {
        try {
            engine::TriangulatePolygon(c.outline);
            // Reached only when nothing was thrown. It records the failure and lets the remaining
            // cases run.
            ADD_FAILURE() << c.name << ": accepted";
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos)
                << c.name << ": " << e.what();
        }
    }
}

struct StrokeCase {
    std::string name;
    std::vector<Vec2> points;
    bool closed;
};

/// Failures and test lists show the case by its name.
void PrintTo(const StrokeCase& c, std::ostream* out) {
    *out << c.name;
}

class StrokeTest : public testing::TestWithParam<StrokeCase> {};

// A stroke is the set of points within half its width of the polyline (round joins and ends).
TEST_P(StrokeTest, CoversWhatLiesWithinHalfTheWidth) {
    const StrokeCase& c = GetParam();
    const float width = 0.6f;
    auto sprite = engine::SpriteCanvas().StrokePolyline(c.points, width, {}, c.closed).Build();
    ASSERT_EQ(sprite->Shapes().size(), 1u);
    const std::vector<Vec2>& triangles = sprite->Shapes()[0].triangles;
    int inside = 0;
    ForGrid({-3.0f, -3.0f}, {3.0f, 3.0f}, 0.05f, [&](Vec2 p) {
        float d = DistanceToPolygonEdge(c.points, p, c.closed);
        // Curved ends and joins are made of straight chords, so a band of 0.01 either side of the
        // border is not judged. With a width of 0.6, points nearer than 0.29 must be covered and
        // points beyond 0.31 must not.
        if (d < width / 2.0f - 0.01f) {
            ++inside;
            EXPECT_TRUE(Covered(triangles, p)) << "gap at " << p.x << ", " << p.y;
        } else if (d > width / 2.0f + 0.01f) {
            EXPECT_FALSE(Covered(triangles, p)) << "spill at " << p.x << ", " << p.y;
        }
    });
    // Guards against a pass in which hardly any point was checked. The single dot is the tightest
    // case: a disc of radius 0.29 on a 0.05 grid holds 101 points.
    EXPECT_GT(inside, 100);
}

// The sharp turn makes the two arms overlap, the closed triangle needs the segment back to its
// start, and the repeated points give segments of no length.
INSTANTIATE_TEST_SUITE_P(
    Polylines, StrokeTest,
    testing::Values(StrokeCase{"ZigZag", {{-2, -1}, {-1, 1}, {0, -1}, {1, 1}, {2, -1}}, false},
                    StrokeCase{"SharpTurnBack", {{-2, 0}, {2, 0.2f}, {-2, 0.6f}}, false},
                    StrokeCase{"ClosedTriangle", {{-2, -1.5f}, {2, -1.5f}, {0, 2}}, true},
                    StrokeCase{"RepeatedPoints", {{-1, 0}, {-1, 0}, {1, 0}, {1, 0}}, false},
                    StrokeCase{"SinglePointIsADot", {{0.5f, 0.5f}}, false}),
    [](const auto& info) { return info.param.name; });

TEST(SpriteCanvasTest, CirclesAndArcsFollowTheCurve) {
    auto circle = engine::SpriteCanvas().FillCircle({1, 2}, 2.0f, {}).Build();
    float area = 0.0f;
    const auto& t = circle->Shapes()[0].triangles;
    for (std::size_t i = 0; i < t.size(); i += 3) {
        area += TriangleArea(t[i], t[i + 1], t[i + 2]);
    }
    // The areas are signed, so this also fails if triangles wind clockwise and cancel others out.
    EXPECT_NEAR(area, engine::kPi * 4.0f, engine::kPi * 4.0f * 0.005f);
    // Chords stray from the curve by at most 0.2 % of the radius.
    EXPECT_NEAR(circle->Bounds().min.x, -1.0f, 0.005f);
    EXPECT_NEAR(circle->Bounds().max.y, 4.0f, 0.005f);

    // A quarter arc from 0 to 90 degrees, radius 2, width 0.4.
    auto arc = engine::SpriteCanvas().StrokeArc({0, 0}, 2.0f, 0.0f, 90.0f, 0.4f, {}).Build();
    const auto& a = arc->Shapes()[0].triangles;
    for (float degrees : {5.0f, 45.0f, 85.0f}) {
        EXPECT_TRUE(Covered(a, engine::Rotate({2.0f, 0.0f}, degrees))) << degrees;
    }
    for (float degrees : {135.0f, 200.0f, 300.0f}) {
        EXPECT_FALSE(Covered(a, engine::Rotate({2.0f, 0.0f}, degrees))) << degrees;
    }
    // The centre must stay empty, which tells a stroked arc from a filled wedge.
    EXPECT_FALSE(Covered(a, {0.0f, 0.0f}));
    // A full sweep is a closed ring.
    auto ring = engine::SpriteCanvas().StrokeArc({0, 0}, 2.0f, 30.0f, 400.0f, 0.4f, {}).Build();
    // Steps of 7 degrees go all the way round and pass close on both sides of the start at 30
    // degrees, where a gap would show.
    for (float degrees = 0.0f; degrees < 360.0f; degrees += 7.0f) {
        EXPECT_TRUE(Covered(ring->Shapes()[0].triangles, engine::Rotate({2.0f, 0.0f}, degrees)));
    }
}

TEST(SpriteCanvasTest, GlowGoesBeneathItsShapeAndWidensTheBounds) {
    const engine::Paint neon = engine::Paint(engine::Color::Hex(0xFF00FF))
                                   .WithGlow(0.5f, engine::Color::Hex(0xFF88FF, 0.7f));
    engine::SpriteCanvas canvas;
    auto sprite = canvas.FillRect({-1.0f, 0.0f}, {3.0f, 1.0f}, {})
                      .StrokePolyline({{0.0f, 0.5f}, {2.0f, 0.5f}}, 0.2f, neon)
                      .Build();
    // The plain rectangle adds one shape and the glowing line two, its glow first and then the
    // line itself, so the indexes below follow drawing order.
    ASSERT_EQ(sprite->Shapes().size(), 3u);
    EXPECT_EQ(sprite->Shapes()[1].blur, 0.5f);
    EXPECT_EQ(sprite->Shapes()[1].color, neon.glowColor);
    EXPECT_EQ(sprite->Shapes()[2].blur, 0.0f);
    EXPECT_EQ(sprite->Shapes()[2].color, neon.color);
    // The rectangle sets the width, the glowing line (0.5 + 0.1 + 0.5 above its axis) the top.
    EXPECT_NEAR(sprite->Bounds().min.x, -1.0f, 1e-5f);
    EXPECT_NEAR(sprite->Bounds().max.x, 3.0f, 1e-5f);
    EXPECT_NEAR(sprite->Bounds().min.y, -0.1f, 1e-5f);
    EXPECT_NEAR(sprite->Bounds().max.y, 1.1f, 1e-5f);
    // The pivot is the origin's place within the bounds as a fraction: x is 1 of 4 units from the
    // left, y is 0.1 of 1.2 from the bottom.
    EXPECT_NEAR(sprite->Pivot().x, 0.25f, 1e-5f);
    EXPECT_NEAR(sprite->Pivot().y, 0.1f / 1.2f, 1e-5f);

    // The canvas is empty again, and an empty canvas makes no sprite.
    EXPECT_THROW(canvas.Build(), std::invalid_argument);
}

TEST(SpriteCanvasTest, BadArgumentsLeaveTheCanvasAsItWas) {
    engine::SpriteCanvas canvas;
    canvas.FillCircle({0, 0}, 1.0f, {});
    EXPECT_THROW(canvas.FillCircle({0, 0}, 0.0f, {}), std::invalid_argument);
    EXPECT_THROW(canvas.StrokePolyline({}, 1.0f, {}), std::invalid_argument);
    EXPECT_THROW(canvas.StrokePolyline({{0, 0}, {1, 0}}, -1.0f, {}), std::invalid_argument);
    EXPECT_THROW(canvas.FillRect({0, 0}, {0, 1}, {}), std::invalid_argument);
    EXPECT_THROW(canvas.FillPolygon({{0, 0}, {2, 2}, {2, 0}, {0, 2}}, {}), std::invalid_argument);
    engine::Paint badGlow;
    badGlow.glow = -1.0f;
    // The circle itself is valid; the negative glow alone must get the call refused, with no shape
    // added.
    EXPECT_THROW(canvas.FillCircle({0, 0}, 1.0f, badGlow), std::invalid_argument);
    EXPECT_THROW(canvas.CutAcross(1.0f, 1.0f), std::invalid_argument);
    // Only the first circle is left, so none of the refused calls added a shape before throwing.
    EXPECT_EQ(canvas.Build()->Shapes().size(), 1u);
}

TEST(SpriteCanvasTest, ACutBoundsTheSpriteAcrossAndMustLeaveSomethingOfIt) {
    engine::SpriteCanvas canvas;
    auto sprite = canvas.FillRect({-1.0f, 0.0f}, {3.0f, 1.0f}, {}).CutAcross(0.0f, 2.5f).Build();
    ASSERT_TRUE(sprite->Cut());
    // The cut replaces the rectangle's -1 to 3 across with 0 to 2.5 and leaves its height alone.
    EXPECT_EQ(sprite->Bounds().min.x, 0.0f);
    EXPECT_EQ(sprite->Bounds().max.x, 2.5f);
    EXPECT_EQ(sprite->Bounds().max.y, 1.0f);
    // The next sprite of the canvas is uncut, and a cut beside every shape leaves nothing.
    EXPECT_FALSE(canvas.FillRect({-1.0f, 0.0f}, {3.0f, 1.0f}, {}).Build()->Cut());
    // This call stays outside the expectation because the range itself is valid. Only Build can
    // tell that the rectangle ends at 3, short of a cut that starts at 4.
    canvas.FillRect({-1.0f, 0.0f}, {3.0f, 1.0f}, {}).CutAcross(4.0f, 5.0f);
    EXPECT_THROW(canvas.Build(), std::invalid_argument);
}

}  // namespace
