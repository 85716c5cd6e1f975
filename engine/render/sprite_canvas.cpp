/*
 * Turns outlines, rectangles, circles and strokes into lists of triangles, three points each, that
 * gather in shapes_ until Build hands them to a new Sprite. A drawing call checks its input and
 * makes its triangles before Add stores them, so one that throws on bad input has stored nothing.
 * Round parts come from AppendFan, and an arc becomes a polyline first. Pieces of one stroke may
 * overlap: the rasteriser gathers a shape's coverage before blending, so a translucent line is no
 * denser at its joins.
 */
#include "engine/render/sprite_canvas.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/render/triangulate.h"

namespace engine {

namespace {

/// Curves are cut into straight pieces whose chord strays at most this fraction of the radius.
constexpr float kCurveTolerance = 0.002f;

// A chord over the angle s strays radius * (1 - cos(s / 2)) from its arc, so the widest step is 2
// * acos(0.998), about 0.1265 radians: a full circle takes 50 pieces, a half disc 25. Tiny or zero
// sweeps still get 3.
int SegmentsFor(float sweepRadians) {
    static const float step = 2.0f * std::acos(1.0f - kCurveTolerance);
    return std::max(3, static_cast<int>(std::ceil(std::abs(sweepRadians) / step)));
}

/// A fan of triangles around `centre`: the pie slice from `start` over `sweep` radians.
void AppendFan(std::vector<Vec2>& out, Vec2 centre, float radius, float start, float sweep) {
    const int n = SegmentsFor(sweep);
    Vec2 previous = centre + Vec2{radius * std::cos(start), radius * std::sin(start)};
    for (int i = 1; i <= n; ++i) {
        float a = start + sweep * static_cast<float>(i) / static_cast<float>(n);
        Vec2 next = centre + Vec2{radius * std::cos(a), radius * std::sin(a)};
        // A negative sweep runs clockwise, so the two rim points swap to keep the same winding for
        // either sign.
        if (sweep > 0.0f) {
            out.insert(out.end(), {centre, previous, next});
        } else {
            out.insert(out.end(), {centre, next, previous});
        }
        previous = next;
    }
}

float Angle(Vec2 d) {
    return std::atan2(d.y, d.x);
}

void RequirePositive(float value, const char* what) {
    // Negated so that NaN, for which the comparison is false, is refused too.
    if (!(value > 0.0f) || !std::isfinite(value)) {
        throw std::invalid_argument(std::string(what) + " must be a positive number, got " +
                                    std::to_string(value));
    }
}

void RequireFinite(Vec2 point, const char* what) {
    if (!std::isfinite(point.x) || !std::isfinite(point.y)) {
        throw std::invalid_argument(std::string(what) + " is not a finite point");
    }
}

}  // namespace

void SpriteCanvas::Add(std::vector<Vec2> triangles, const Paint& paint) {
    if (!(paint.glow >= 0.0f) || !std::isfinite(paint.glow)) {
        throw std::invalid_argument("paint glow must be 0 or more, got " +
                                    std::to_string(paint.glow));
    }
    // The glow goes in first, as later shapes paint over earlier ones; it copies the triangles
    // because the shape itself still needs them.
    if (paint.glow > 0.0f) {
        shapes_.push_back({triangles, paint.glowColor, std::nullopt, paint.glow});
    }
    shapes_.push_back({std::move(triangles), paint.color, paint.gradient, 0.0f});
}

SpriteCanvas& SpriteCanvas::FillPolygon(const std::vector<Vec2>& outline, const Paint& paint) {
    Add(TriangulatePolygon(outline), paint);
    return *this;
}

SpriteCanvas& SpriteCanvas::FillRect(Vec2 corner, Vec2 oppositeCorner, const Paint& paint) {
    RequireFinite(corner, "rectangle corner");
    RequireFinite(oppositeCorner, "rectangle corner");
    Vec2 lo{std::min(corner.x, oppositeCorner.x), std::min(corner.y, oppositeCorner.y)};
    Vec2 hi{std::max(corner.x, oppositeCorner.x), std::max(corner.y, oppositeCorner.y)};
    // The corners are sorted by now, so this refuses a rectangle without area, and one so wide
    // that its width overflows to infinity.
    RequirePositive(hi.x - lo.x, "rectangle width");
    RequirePositive(hi.y - lo.y, "rectangle height");
    Add({lo, {hi.x, lo.y}, hi, lo, hi, {lo.x, hi.y}}, paint);
    return *this;
}

SpriteCanvas& SpriteCanvas::FillCircle(Vec2 centre, float radius, const Paint& paint) {
    RequireFinite(centre, "circle centre");
    RequirePositive(radius, "circle radius");
    std::vector<Vec2> triangles;
    AppendFan(triangles, centre, radius, 0.0f, 2.0f * kPi);
    Add(std::move(triangles), paint);
    return *this;
}

SpriteCanvas& SpriteCanvas::StrokePolyline(const std::vector<Vec2>& points, float width,
                                           const Paint& paint, bool closed) {
    if (points.empty()) {
        throw std::invalid_argument("a polyline needs at least one point");
    }
    RequirePositive(width, "line width");
    for (Vec2 p : points) {
        RequireFinite(p, "polyline point");
    }
    // Repeated neighbours are dropped, as is a closing point equal to the first: a segment of zero
    // length has no direction, and its normal would divide by zero.
    std::vector<Vec2> path;
    for (Vec2 p : points) {
        if (path.empty() || p != path.back()) {
            path.push_back(p);
        }
    }
    if (closed && path.size() > 1 && path.front() == path.back()) {
        path.pop_back();
    }
    const float half = width / 2.0f;
    std::vector<Vec2> triangles;
    if (path.size() == 1) {
        AppendFan(triangles, path[0], half, 0.0f, 2.0f * kPi);
    }
    const std::size_t count = path.size();
    // Three points closed give 3 segments, the last leading back to the first. Two points give 1
    // even when closed, drawn as an open line with round ends; a lone point gives 0.
    const std::size_t segments = closed && count > 2 ? count : count - 1;
    auto direction = [&](std::size_t segment) {
        return path[(segment + 1) % count] - path[segment];
    };
    for (std::size_t i = 0; i < segments; ++i) {
        Vec2 a = path[i];
        Vec2 b = path[(i + 1) % count];
        Vec2 d = b - a;
        Vec2 n = Vec2{-d.y, d.x} * (half / d.Length());
        triangles.insert(triangles.end(), {a - n, b - n, b + n, a - n, b + n, a + n});
        // The round join on the outer side of the turn into the next segment.
        if (i + 1 < segments || (segments == count && count > 2)) {
            Vec2 next = direction((i + 1) % count);
            float turn = std::atan2(Cross(d, next), Dot(d, next));
            if (turn != 0.0f) {
                // A left turn (positive) opens its gap on the right, so the fan starts 90 degrees
                // to the right of d. Heading along +x and turning to +y, it sweeps from -90 to 0
                // degrees.
                float side = turn > 0.0f ? -1.0f : 1.0f;
                AppendFan(triangles, b, half, Angle(d) + side * kPi / 2.0f, turn);
            }
        }
    }
    if (segments == count - 1 && count > 1) {
        // Round ends: half discs behind the first point and past the last one.
        AppendFan(triangles, path.front(), half, Angle(direction(0)) + kPi / 2.0f, kPi);
        AppendFan(triangles, path.back(), half, Angle(direction(count - 2)) - kPi / 2.0f, kPi);
    }
    Add(std::move(triangles), paint);
    return *this;
}

SpriteCanvas& SpriteCanvas::StrokeArc(Vec2 centre, float radius, float fromDegrees, float toDegrees,
                                      float width, const Paint& paint) {
    RequireFinite(centre, "arc centre");
    RequirePositive(radius, "arc radius");
    if (!std::isfinite(fromDegrees) || !std::isfinite(toDegrees)) {
        throw std::invalid_argument("arc angles must be finite");
    }
    float sweep = (toDegrees - fromDegrees) * kDegToRad;
    const bool ring = std::abs(sweep) >= 2.0f * kPi;
    if (ring) {
        sweep = 2.0f * kPi;
    }
    const int n = SegmentsFor(sweep);
    std::vector<Vec2> points;
    // An arc takes both its ends, n + 1 points. A ring stops one short, as point n meets point 0
    // only up to rounding and could slip past the check for equal points. Equal angles give four
    // identical points, which end up as a dot.
    for (int i = 0; i <= (ring ? n - 1 : n); ++i) {
        float a = fromDegrees * kDegToRad + sweep * static_cast<float>(i) / static_cast<float>(n);
        points.push_back(centre + Vec2{radius * std::cos(a), radius * std::sin(a)});
    }
    return StrokePolyline(points, width, paint, ring);
}

SpriteCanvas& SpriteCanvas::CutAcross(float left, float right) {
    if (!(left < right) || !std::isfinite(left) || !std::isfinite(right)) {
        throw std::invalid_argument("a cut needs a finite left below a finite right");
    }
    cut_ = SpriteSpan{left, right};
    return *this;
}

std::shared_ptr<const Sprite> SpriteCanvas::Build() {
    auto sprite = std::make_shared<const Sprite>(std::move(shapes_), cut_);
    // A moved-from vector has no promised contents, so it is emptied here; the cut is dropped too,
    // or it would carry over to the next sprite.
    shapes_.clear();
    cut_.reset();
    return sprite;
}

}  // namespace engine
