/*
 * Cuts a polygon outline into a flat list of vertices, three to a triangle, and measures signed
 * areas. TriangulatePolygon copies the float corners into doubles, then runs Clean, CrossesItself
 * and Area2 in that order, since each step counts on what the one before has ruled out. The
 * clipping loop works on a ring of indices into the cleaned corners, which stay put while the ring
 * shrinks. Nothing is kept between calls, and an outline that can't be split ends in
 * std::invalid_argument.
 */
#include "engine/render/triangulate.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

// Ear clipping in double precision: O(n^2), which is plenty for outlines drawn by hand or by code
// at start. The outline is cleaned first (repeated and collinear corners go), oriented
// counter-clockwise and checked for crossings, so the clipping loop always finds an ear.

namespace engine {

namespace {

struct Point {
    double x;
    double y;
};

// Twice the signed area of the triangle o, a, b: positive for a left turn (counter-clockwise, y
// up), 0 when collinear. (0,0), (1,0), (0,1) gives 1; with the last two swapped, -1.
double Cross(Point o, Point a, Point b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Shoelace sum, twice the signed area: j trails i by one corner and starts at the last, which
// brings in the closing edge. A counter-clockwise unit square gives 2.
double Area2(const std::vector<Point>& p) {
    double sum = 0.0;
    for (std::size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) {
        sum += p[j].x * p[i].y - p[i].x * p[j].y;
    }
    return sum;
}

/// Drops repeated and collinear corners; `scale` sets what counts as collinear.
std::vector<Point> Clean(std::vector<Point> p, double scale) {
    // Cross yields an area, so its tolerance grows with the square of the scale, while the
    // distance below grows with the scale itself: at scale 100 they are 1e-5 and 1e-7.
    const double eps = 1e-9 * scale * scale;
    bool changed = true;
    // Passes repeat until one drops nothing: a corner gone gives its neighbours new neighbours,
    // and the one that slides into its slot is skipped by ++i until the next pass.
    while (changed && p.size() >= 3) {
        changed = false;
        for (std::size_t i = 0; i < p.size() && p.size() >= 3; ++i) {
            Point prev = p[(i + p.size() - 1) % p.size()];
            Point next = p[(i + 1) % p.size()];
            bool repeated = std::abs(p[i].x - prev.x) + std::abs(p[i].y - prev.y) <= 1e-9 * scale;
            // Collinear and between its neighbours: a spike back along the edge is not dropped
            // here, it makes the outline cross itself and is reported as such.
            bool between =
                (p[i].x - prev.x) * (next.x - p[i].x) + (p[i].y - prev.y) * (next.y - p[i].y) > 0.0;
            if (repeated || (std::abs(Cross(prev, p[i], next)) <= eps && between)) {
                p.erase(p.begin() + static_cast<std::ptrdiff_t>(i));
                changed = true;
            }
        }
    }
    return p;
}

// Opposite signs in both pairs mean a true crossing; a zero leaves it to onSegment, so mere
// contact counts as well. For (0,0)-(2,0) and (1,0)-(1,1), d3 is 0 and c lies between a and b:
// they touch.
bool SegmentsTouch(Point a, Point b, Point c, Point d) {
    double d1 = Cross(c, d, a), d2 = Cross(c, d, b), d3 = Cross(a, b, c), d4 = Cross(a, b, d);
    if (((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0))) {
        return true;
    }
    auto onSegment = [](Point p, Point q, Point r, double cross) {
        return cross == 0.0 && std::min(p.x, q.x) <= r.x && r.x <= std::max(p.x, q.x) &&
               std::min(p.y, q.y) <= r.y && r.y <= std::max(p.y, q.y);
    };
    return onSegment(c, d, a, d1) || onSegment(c, d, b, d2) || onSegment(a, b, c, d3) ||
           onSegment(a, b, d, d4);
}

bool CrossesItself(const std::vector<Point>& p) {
    const std::size_t n = p.size();
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t j = i + 1; j < n; ++j) {
            if (j == i + 1 || (i == 0 && j == n - 1)) {
                continue;  // neighbours share a corner
            }
            if (SegmentsTouch(p[i], p[(i + 1) % n], p[j], p[(j + 1) % n])) {
                return true;
            }
        }
    }
    return false;
}

// Holds for a counter-clockwise a, b, c, which the caller's turn test has ensured. The border
// counts as inside, so a corner lying on the cut blocks the ear.
bool InTriangle(Point p, Point a, Point b, Point c) {
    return Cross(a, b, p) >= 0.0 && Cross(b, c, p) >= 0.0 && Cross(c, a, p) >= 0.0;
}

}  // namespace

float SignedArea(const std::vector<Vec2>& outline) {
    if (outline.size() < 3) {
        return 0.0f;
    }
    std::vector<Point> p;
    p.reserve(outline.size());
    for (Vec2 v : outline) {
        p.push_back({v.x, v.y});
    }
    return static_cast<float>(Area2(p) / 2.0);
}

std::vector<Vec2> TriangulatePolygon(const std::vector<Vec2>& outline) {
    std::vector<Point> p;
    p.reserve(outline.size());
    double scale = 0.0;
    for (Vec2 v : outline) {
        if (!std::isfinite(v.x) || !std::isfinite(v.y)) {
            throw std::invalid_argument("polygon corner is not a finite number");
        }
        p.push_back({v.x, v.y});
        scale = std::max(
            {scale, std::abs(static_cast<double>(v.x)), std::abs(static_cast<double>(v.y))});
    }
    p = Clean(std::move(p), std::max(scale, 1e-6));
    if (p.size() < 3) {
        throw std::invalid_argument("a polygon needs at least three distinct corners, got " +
                                    std::to_string(p.size()));
    }
    if (CrossesItself(p)) {
        throw std::invalid_argument("polygon outline crosses itself (" + std::to_string(p.size()) +
                                    " corners)");
    }
    double area2 = Area2(p);
    if (area2 == 0.0) {
        throw std::invalid_argument("polygon has no area");
    }
    if (area2 < 0.0) {
        std::reverse(p.begin(), p.end());
    }

    std::vector<Vec2> triangles;
    triangles.reserve((p.size() - 2) * 3);
    std::vector<std::size_t> ring(p.size());
    for (std::size_t i = 0; i < ring.size(); ++i) {
        ring[i] = i;
    }
    auto emit = [&](std::size_t a, std::size_t b, std::size_t c) {
        for (std::size_t k : {a, b, c}) {
            triangles.push_back({static_cast<float>(p[k].x), static_cast<float>(p[k].y)});
        }
    };
    std::size_t i = 0;
    std::size_t sinceLastEar = 0;
    while (ring.size() > 3) {
        const std::size_t n = ring.size();
        std::size_t ia = ring[(i + n - 1) % n], ib = ring[i % n], ic = ring[(i + 1) % n];
        bool ear = Cross(p[ia], p[ib], p[ic]) > 0.0;
        for (std::size_t k = 0; ear && k < n; ++k) {
            std::size_t other = ring[k];
            if (other == ia || other == ib || other == ic) {
                continue;
            }
            ear = !InTriangle(p[other], p[ia], p[ib], p[ic]);
        }
        if (ear) {
            emit(ia, ib, ic);
            // i may have run past n, hence the modulo. Afterwards it names the corner that
            // followed the ear: with n = 5 and i = 4, slot 4 goes and i wraps to 0.
            ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(i % n));
            sinceLastEar = 0;
            i = i % ring.size();
        } else if (++sinceLastEar > n) {
            // Clipping can leave a corner on the line between its neighbours; it covers nothing
            // and blocks the ears next to it.
            std::size_t flat = 0;
            while (flat < n && Cross(p[ring[(flat + n - 1) % n]], p[ring[flat]],
                                     p[ring[(flat + 1) % n]]) != 0.0) {
                ++flat;
            }
            // Neither an ear nor a flat corner is left, so the ring can't shrink any more;
            // throwing here is what ends the loop.
            if (flat == n) {
                throw std::invalid_argument("polygon could not be split into triangles");
            }
            ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(flat));
            sinceLastEar = 0;
            i = 0;
        } else {
            ++i;
        }
    }
    emit(ring[0], ring[1], ring[2]);
    return triangles;
}

}  // namespace engine
