#pragma once
// Splits a simple polygon (convex or concave, either winding) into triangles by ear clipping, for
// the sprite drawing API.

#include <vector>

#include "engine/scene/math.h"

namespace engine {

/// The triangles (three vertices each, counter-clockwise) that exactly cover the polygon.
/// Repeated and collinear corners are allowed. Throws std::invalid_argument when the outline has
/// fewer than three distinct corners, no area, or crosses itself.
std::vector<Vec2> TriangulatePolygon(const std::vector<Vec2>& outline);

/// The area of a simple polygon, positive when counter-clockwise.
float SignedArea(const std::vector<Vec2>& outline);

}  // namespace engine
