/*
 * Builds each picture by chaining shapes on a SpriteCanvas, with later shapes lying over earlier
 * ones. Frames, cards and the padlock's body share one rounded outline, while the padlock and the
 * tick are measured in tenths of their size, so their proportions hold at any size.
 */
#include "content/shop_art.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/render/sprite_canvas.h"

namespace content::shop_art {

namespace {

using engine::Color;
using engine::Paint;
using engine::Vec2;

// Steps per quarter turn: 90 / 6 = 15 degrees each, which gives 7 points a corner and 28 for the
// outline.
constexpr int kCornerSteps = 6;

/// The outline of a rounded rectangle centred on the origin, counter-clockwise.
std::vector<Vec2> RoundedRect(Vec2 size, float radius) {
    const Vec2 half = size * 0.5f;
    // A radius above half the shorter side would push the corner centres past each other, so it is
    // capped: a 20 x 10 rectangle gets at most 5.
    radius = std::min({radius, half.x, half.y});
    const Vec2 centres[4] = {{half.x - radius, half.y - radius},
                             {-half.x + radius, half.y - radius},
                             {-half.x + radius, -half.y + radius},
                             {half.x - radius, -half.y + radius}};
    std::vector<Vec2> points;
    for (int corner = 0; corner < 4; ++corner) {
        for (int i = 0; i <= kCornerSteps; ++i) {
            const float degrees = 90.0f * corner + 90.0f * i / kCornerSteps;
            points.push_back(centres[corner] + engine::Rotate({radius, 0.0f}, degrees));
        }
    }
    return points;
}

}  // namespace

std::shared_ptr<const engine::Sprite> Frame(Vec2 size, float width, Color color) {
    // A stroke extends half its width to either side of its path, so the path is inset: 270 x 300
    // with width 6 follows 264 x 294, and the outer edge is back at 270 x 300.
    const Vec2 line = size - Vec2{width, width};
    return engine::SpriteCanvas()
        .StrokePolyline(RoundedRect(line, 34.0f), width,
                        Paint(color).WithGlow(width * 1.5f, color.WithAlpha(0.55f)), true)
        .Build();
}

std::shared_ptr<const engine::Sprite> LightBurst(float radius, Color color) {
    engine::SpriteCanvas c;
    c.FillCircle({0.0f, 0.0f}, radius * 0.45f,
                 Paint(color.WithAlpha(0.35f)).WithGlow(radius * 0.35f, color.WithAlpha(0.3f)));
    constexpr int kRays = 12;
    for (int i = 0; i < kRays; ++i) {
        const float at = 360.0f * i / kRays;
        // Rays stand 30 degrees apart. They narrow from 12 to 8 degrees while the distance from
        // the centre grows five times, so each ray still widens outwards.
        c.FillPolygon(
            {engine::Rotate({radius * 0.2f, 0.0f}, at - 6.0f),
             engine::Rotate({radius, 0.0f}, at - 4.0f), engine::Rotate({radius, 0.0f}, at + 4.0f),
             engine::Rotate({radius * 0.2f, 0.0f}, at + 6.0f)},
            color.WithAlpha(0.45f));
    }
    return c.Build();
}

std::shared_ptr<const engine::Sprite> Padlock(float size, Color color) {
    const float u = size / 10.0f;
    std::vector<Vec2> body = RoundedRect({7.6f * u, 5.4f * u}, 1.0f * u);
    // The body moves down to make room for the shackle and covers y from -4.9u to 0.5u. The
    // shackle's legs end at 0, inside it, so no gap shows.
    for (Vec2& p : body) {
        p.y -= 2.2f * u;
    }
    const Color hole{0.0f, 0.0f, 0.0f, 0.6f};
    return engine::SpriteCanvas()
        .StrokeArc({0.0f, 1.6f * u}, 2.3f * u, 0.0f, 180.0f, 1.3f * u, color)
        .StrokePolyline({{-2.3f * u, 1.6f * u}, {-2.3f * u, 0.0f}}, 1.3f * u, color)
        .StrokePolyline({{2.3f * u, 1.6f * u}, {2.3f * u, 0.0f}}, 1.3f * u, color)
        .FillPolygon(body, color)
        .FillCircle({0.0f, -1.8f * u}, 0.8f * u, hole)
        .FillRect({-0.35f * u, -3.4f * u}, {0.35f * u, -1.8f * u}, hole)
        .Build();
}

std::shared_ptr<const engine::Sprite> Tick(float size, Color color) {
    const float u = size / 10.0f;
    return engine::SpriteCanvas()
        .StrokePolyline({{-4.0f * u, 0.2f * u}, {-1.2f * u, -2.8f * u}, {4.0f * u, 3.2f * u}},
                        1.6f * u, Paint(color).WithGlow(1.2f * u, color.WithAlpha(0.6f)))
        .Build();
}

std::shared_ptr<const engine::Sprite> RoadSample() {
    std::vector<Vec2> line;
    for (int i = 0; i <= 16; ++i) {
        const float x = -1.4f + 2.8f * i / 16.0f;
        line.push_back({x, -0.15f + 0.22f * std::sin(x * 1.6f)});
    }
    // The body reuses the line as its top edge and closes through the lower corners, the right one
    // first to keep going round the outline.
    std::vector<Vec2> body = line;
    body.push_back({1.4f, -0.9f});
    body.push_back({-1.4f, -0.9f});
    // The ramp ends fully transparent at the body's lower edge, so the road fades out instead of
    // ending in a hard line.
    const engine::LinearGradient ramp{{0.0f, 0.1f},
                                      {0.0f, -0.9f},
                                      Color{0.55f, 0.55f, 0.55f, 1.0f},
                                      Color{0.15f, 0.15f, 0.17f, 0.0f}};
    return engine::SpriteCanvas()
        .FillPolygon(body, Paint(ramp))
        .StrokePolyline(line, 0.09f, Paint(Color{}).WithGlow(0.2f, Color{1.0f, 1.0f, 1.0f, 0.7f}))
        .Build();
}

std::shared_ptr<const engine::Sprite> Card(Vec2 size) {
    const engine::LinearGradient ramp{
        {0.0f, size.y * 0.5f}, {0.0f, -size.y * 0.5f}, Color::Hex(0x4A86FF), Color::Hex(0x0A1FD0)};
    return engine::SpriteCanvas().FillPolygon(RoundedRect(size, 30.0f), Paint(ramp)).Build();
}

}  // namespace content::shop_art
