/*
 * Checks a line's points and style, and turns them into coloured triangles for the sprite batch.
 * The setters log bad input and keep the old value, so Draw can rely on finite points and a
 * positive width. Draw maps the points to pixels, skips a line out of view, places a row of
 * vertices across the line at each point and joins neighbouring rows into bands.
 */
#include "engine/render/line_renderer.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/app/engine.h"
#include "engine/render/sprite_batch.h"
#include "engine/scene/scene_object.h"

// The line is one triangle strip per band across it: glow fading in, the core, glow fading out.
// Vertices sit on the mitre lines through the points, so neighbouring segments share their
// edges (no overlaps that would double the glow, no gaps). Very sharp corners clamp the mitre.

namespace engine {

namespace {

// Caps how far a corner's vertices move out, as a multiple of their offset; without it a near
// reversal would throw out a long spike.
constexpr float kMaxMitre = 4.0f;

// True for an empty list, so a line without points is accepted and simply draws nothing.
bool AllFinite(const std::vector<Vec2>& points) {
    return std::all_of(points.begin(), points.end(),
                       [](Vec2 p) { return std::isfinite(p.x) && std::isfinite(p.y); });
}

// Returns the zero vector for zero length instead of dividing by zero; Draw tests for that result.
Vec2 Normalised(Vec2 v) {
    float length = v.Length();
    return length > 0.0f ? v / length : Vec2{};
}

}  // namespace

LineRenderer::LineRenderer(std::vector<Vec2> points, float width)
    : points_(std::move(points)), width_(width), glowWidth_(width) {
    // Tests the member, since the parameter has already been moved from.
    if (!AllFinite(points_)) {
        throw std::invalid_argument("line point is not a finite number");
    }
    if (!(width > 0.0f) || !std::isfinite(width)) {
        throw std::invalid_argument("line width must be a positive number, got " +
                                    std::to_string(width));
    }
}

void LineRenderer::SetPoints(std::vector<Vec2> points) {
    if (!AllFinite(points)) {
        GetEngine().GetLog().Error("line \"" + Object().Name() +
                                   "\": a point is not a finite number; keeping the old points");
        return;
    }
    points_ = std::move(points);
}

void LineRenderer::SetWidth(float width) {
    // Written as a negated comparison so that NaN, for which each comparison is false, is refused
    // too.
    if (!(width > 0.0f) || !std::isfinite(width)) {
        GetEngine().GetLog().Error("line \"" + Object().Name() + "\": width " +
                                   std::to_string(width) + " is not a positive number");
        return;
    }
    // The glow width keeps its value: it equals the line width only from construction until
    // SetGlowWidth changes it.
    width_ = width;
}

void LineRenderer::SetGlowWidth(float width) {
    if (!(width >= 0.0f) || !std::isfinite(width)) {
        GetEngine().GetLog().Error("line \"" + Object().Name() + "\": glow width " +
                                   std::to_string(width) + " is negative or not a number");
        return;
    }
    glowWidth_ = width;
}

void LineRenderer::SetGlowStrength(float strength) {
    if (!(strength >= 0.0f && strength <= 1.0f)) {
        GetEngine().GetLog().Error("line \"" + Object().Name() + "\": glow strength " +
                                   std::to_string(strength) + " is outside [0, 1]");
        return;
    }
    glowStrength_ = strength;
}

void LineRenderer::Draw(SpriteBatch& batch, const PixelTransform& worldToPixels) const {
    const Transform& t = GetTransform();
    std::vector<Vec2> path;
    path.reserve(points_.size());
    Vec2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
    for (Vec2 p : points_) {
        Vec2 px = worldToPixels.Apply(worldSpace_ ? p : t.TransformPoint(p));
        // A point closer than a thousandth of a pixel to the last kept one is dropped, because a
        // segment of no length has no direction to build a normal from.
        if (!path.empty() && (px - path.back()).Length() < 1e-3f) {
            continue;
        }
        path.push_back(px);
        lo = {std::min(lo.x, px.x), std::min(lo.y, px.y)};
        hi = {std::max(hi.x, px.x), std::max(hi.y, px.y)};
    }
    // Width and glow scale with the view alone; the object's own transform moves the points but
    // does not thicken the line.
    const float pixelsPerUnit = worldToPixels.xAxis.Length();
    const float half = width_ / 2.0f * pixelsPerUnit;
    const float glow = glowStrength_ > 0.0f ? glowWidth_ * pixelsPerUnit : 0.0f;
    const Vec2 reach{half + glow, half + glow};
    if (path.size() < 2 || half <= 0.0f || !batch.Visible(lo - reach, hi + reach)) {
        return;
    }

    const Color core = GetColor();
    struct Row {
        float offset;
        SDL_Color color;
    };
    std::vector<Row> rows;
    if (glow > 0.0f) {
        const SDL_Color inner = ToSdlColor(core.WithAlpha(core.a * glowStrength_));
        const SDL_Color outer = ToSdlColor(core.WithAlpha(0.0f));
        // Offsets -half and half appear twice, with the glow's colour and the core's, so the
        // colour changes sharply at the core's edge instead of blending across a band.
        rows = {{-half - glow, outer},    {-half, inner}, {-half, ToSdlColor(core)},
                {half, ToSdlColor(core)}, {half, inner},  {half + glow, outer}};
    } else {
        rows = {{-half, ToSdlColor(core)}, {half, ToSdlColor(core)}};
    }

    // An opaque core goes on its own after the glow, without blending.
    const bool opaqueCore = ToSdlColor(core).a == 255;
    const int coreRow = glow > 0.0f ? 2 : 0;
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices, coreIndices;
    const int perPoint = static_cast<int>(rows.size());
    vertices.reserve(path.size() * rows.size());
    for (std::size_t i = 0; i < path.size(); ++i) {
        Vec2 in = Normalised(i > 0 ? path[i] - path[i - 1] : path[1] - path[0]);
        // The end points have one neighbour, so both directions are the same there, the mitre is 1
        // and the line ends square.
        Vec2 out = Normalised(i + 1 < path.size() ? path[i + 1] - path[i] : in);
        Vec2 tangent = Normalised(in + out);
        if (tangent == Vec2{}) {
            tangent = in;  // the line turns straight back
        }
        Vec2 normal{-tangent.y, tangent.x};
        // Dividing by the cosine of half the turn keeps the width constant along both segments: a
        // right-angle turn gives 1 / 0.707 = 1.41. The 1e-3 floor prevents a division by zero.
        float mitre = std::min(kMaxMitre, 1.0f / std::max(Dot(normal, Vec2{-in.y, in.x}), 1e-3f));
        for (const Row& row : rows) {
            Vec2 p = path[i] + normal * (row.offset * mitre);
            vertices.push_back({{p.x, p.y}, row.color, {0.0f, 0.0f}});
        }
        if (i == 0) {
            continue;
        }
        const int a = static_cast<int>(i - 1) * perPoint;
        const int b = static_cast<int>(i) * perPoint;
        // Rows are taken in pairs, which skips the zero-width gaps between doubled rows. With six
        // rows, the core between points 0 and 1 has r = 2, a = 0, b = 6 and the triangles 2, 3, 9
        // and 2, 9, 8.
        for (int r = 0; r + 1 < perPoint; r += 2) {
            auto& band = opaqueCore && r == coreRow ? coreIndices : indices;
            band.insert(band.end(), {a + r, a + r + 1, b + r + 1, a + r, b + r + 1, b + r});
        }
    }
    // Empty when an opaque line has no glow; a translucent core is in here with the glow.
    if (!indices.empty()) {
        batch.AddTriangles(vertices, indices);
    }
    if (opaqueCore) {
        batch.AddTriangles(vertices, coreIndices, true);
    }
}

}  // namespace engine
