/*
 * Validates a sprite's shapes once, in the constructor, and derives the bounds that size and pivot
 * are computed from. Malformed input throws, so no sprite exists with empty or non-finite
 * geometry. Gradient colours are worked out separately, per point, on request.
 */
#include "engine/render/sprite.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

namespace engine {

Color LinearGradient::At(Vec2 point) const {
    Vec2 axis = to - from;
    float lengthSquared = Dot(axis, axis);
    // Coinciding ends give no direction and would divide by zero below.
    if (lengthSquared <= 0.0f) {
        return fromColor;
    }
    // Projects the point on the axis: from (0, 0) to (10, 0), point (4, 3) gives 40 / 100 = 0.4.
    float t = std::clamp(Dot(point - from, axis) / lengthSquared, 0.0f, 1.0f);
    return Lerp(fromColor, toColor, t);
}

Sprite::Sprite(std::vector<SpriteShape> shapes, std::optional<SpriteSpan> cut)
    : shapes_(std::move(shapes)), cut_(cut) {
    if (shapes_.empty()) {
        throw std::invalid_argument("a sprite needs at least one shape");
    }
    // Inside-out bounds, so that the first vertex replaces both corners.
    constexpr float kInf = std::numeric_limits<float>::infinity();
    bounds_ = {{kInf, kInf}, {-kInf, -kInf}};
    for (std::size_t i = 0; i < shapes_.size(); ++i) {
        const SpriteShape& shape = shapes_[i];
        if (shape.triangles.empty() || shape.triangles.size() % 3 != 0) {
            throw std::invalid_argument("sprite shape " + std::to_string(i) + " has " +
                                        std::to_string(shape.triangles.size()) +
                                        " vertices, not a whole number of triangles");
        }
        if (!(shape.blur >= 0.0f) || !std::isfinite(shape.blur)) {
            throw std::invalid_argument("sprite shape " + std::to_string(i) +
                                        " has a negative or non-finite blur");
        }
        for (Vec2 v : shape.triangles) {
            if (!std::isfinite(v.x) || !std::isfinite(v.y)) {
                throw std::invalid_argument("sprite shape " + std::to_string(i) +
                                            " has a non-finite vertex");
            }
            // A glow reaches past its vertices: x = 2 with blur 0.5 widens the bounds to 1.5 and
            // 2.5.
            bounds_.min = {std::min(bounds_.min.x, v.x - shape.blur),
                           std::min(bounds_.min.y, v.y - shape.blur)};
            bounds_.max = {std::max(bounds_.max.x, v.x + shape.blur),
                           std::max(bounds_.max.y, v.y + shape.blur)};
        }
    }
    if (cut_) {
        if (!(cut_->left < cut_->right) || !std::isfinite(cut_->left) ||
            !std::isfinite(cut_->right)) {
            throw std::invalid_argument("a sprite's cut needs a finite left below a finite right");
        }
        // The cut only narrows: bounds -2 to 2 cut at -1 and 5 become -1 to 2, while a cut from 3
        // to 5 leaves nothing and throws.
        bounds_.min.x = std::max(bounds_.min.x, cut_->left);
        bounds_.max.x = std::min(bounds_.max.x, cut_->right);
        if (!(bounds_.min.x < bounds_.max.x)) {
            throw std::invalid_argument("a sprite's cut leaves none of its shapes");
        }
    }
}

// The origin's share of the size: x from -1 to 3 gives 0.25. It falls outside 0 to 1 when the
// bounds exclude the origin; a flat side gives 0.5.
Vec2 Sprite::Pivot() const {
    Vec2 size = Size();
    return {size.x > 0.0f ? -bounds_.min.x / size.x : 0.5f,
            size.y > 0.0f ? -bounds_.min.y / size.y : 0.5f};
}

}  // namespace engine
