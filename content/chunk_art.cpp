/*
 * Draws each picture by stacking shapes on a canvas, the later ones over the earlier, and hands
 * back a finished sprite that can be shared. The functions keep no state, so their order of calls
 * does not matter. Shapes that take a size are worked out as shares of it, and so keep their look
 * at other sizes. Spikes, barrels and boost panels stand on y = 0, while gems, saws and spinners
 * lie around the origin; whoever places them must offset colliders to match.
 */
#include "content/chunk_art.h"

#include <algorithm>
#include <cmath>

#include "engine/render/sprite_canvas.h"

namespace content::art {
namespace {

using engine::Color;
using engine::LinearGradient;
using engine::Paint;
using engine::SpriteCanvas;
using engine::Vec2;

// Shared by the spikes, the barrel and the saw, so that a change here keeps their warning glow
// alike.
const Color kDanger{1.0f, 0.15f, 0.1f, 0.55f};

/// How far a road's body reaches past its cut ends: more than a texel at any density it is
/// drawn at.
constexpr float kFillOverhang = 0.5f;

Paint Solid(Color color) {
    return Paint(color);
}
Paint Glowing(Color color, float glow, Color glowColor) {
    return Paint(color).WithGlow(glow, glowColor);
}
Paint Ramp(Vec2 from, Color fromColor, Vec2 to, Color toColor, float glow = 0.0f,
           Color glowColor = {}) {
    return Paint(LinearGradient{from, to, fromColor, toColor}).WithGlow(glow, glowColor);
}

// Polar to x and y. A negative length points the opposite way, which Boost relies on for chevrons
// behind the centre.
Vec2 AtAngle(float degrees, float length) {
    return engine::Rotate({length, 0.0f}, degrees);
}

}  // namespace

// The line needs at least one point and must run from left to right: its first and last points are
// taken as the left and right cuts.
std::shared_ptr<const engine::Sprite> RoadFill(const std::vector<Vec2>& line) {
    float lowest = line.front().y;
    for (Vec2 p : line) {
        lowest = std::min(lowest, p.y);
    }
    // A line that dips to -3 still gets a body down to -12; one that dips to -15 gets a body down
    // to -15, so the bottom edge never crosses the line.
    const float bottom = std::min(lowest, -kFillDepth);
    // The body reaches on past both ends of the line, level, and is cut at them: the pixels at
    // a joint are then painted whole by one piece or by the next, never half by each with the
    // sky showing through, nor twice over in the fade.
    const float left = line.front().x, right = line.back().x;
    // The outline follows the line to the right, drops to the bottom and returns to the left; the
    // polygon closes itself up the left side. A line from x = 0 to 20 gives a shape from -0.5 to
    // 20.5, which is then cut at 0 and 20.
    std::vector<Vec2> outline{{left - kFillOverhang, line.front().y}};
    outline.insert(outline.end(), line.begin(), line.end());
    outline.push_back({right + kFillOverhang, line.back().y});
    outline.push_back({right + kFillOverhang, bottom});
    outline.push_back({left - kFillOverhang, bottom});
    // The fade hangs from the road level, not from the piece's own top: pieces of different
    // heights then have the same colour where they meet.
    const Color light{0.55f, 0.55f, 0.55f, 1.0f}, dark{0.15f, 0.15f, 0.17f, 0.0f};
    return SpriteCanvas()
        .FillPolygon(outline, Ramp({0, 0}, light, {0, -kFillDepth}, dark))
        .CutAcross(left, right)
        .Build();
}

// The darker triangle covers everything below y = 0.1 and the bright one the middle of the top, so
// the glowing body colour shows only in the two upper corners. The corners lie at most 0.3 from
// the origin, just inside the pick-up radius of 0.35.
std::shared_ptr<const engine::Sprite> Gem() {
    const Color body{0.3f, 0.95f, 1.0f, 1.0f}, shine{0.85f, 1.0f, 1.0f, 1.0f};
    const Color deep{0.1f, 0.6f, 0.9f, 1.0f};
    return SpriteCanvas()
        .FillPolygon({{-0.28f, 0.1f}, {-0.14f, 0.26f}, {0.14f, 0.26f}, {0.28f, 0.1f}, {0, -0.3f}},
                     Glowing(body, 0.18f, {0.6f, 1.0f, 1.0f, 0.7f}))
        .FillPolygon({{-0.28f, 0.1f}, {0.28f, 0.1f}, {0, -0.3f}}, Solid(deep))
        .FillPolygon({{-0.14f, 0.26f}, {0.14f, 0.26f}, {0, 0.1f}}, Solid(shine))
        .StrokePolyline({{-0.16f, 0.16f}, {-0.06f, 0.22f}}, 0.04f, Solid(Color{}))
        .Build();
}

// A single burst of 16 in all directions, with no steady rate; the sparks shrink to nothing as
// they fade.
engine::ParticleSettings GemSparkle() {
    engine::ParticleSettings sparkle;
    sparkle.maxParticles = 24;
    sparkle.rate = 0.0f;
    sparkle.burst = 16;
    sparkle.duration = 0.1f;
    sparkle.lifetime = 0.45f;
    sparkle.minSpeed = 1.5f;
    sparkle.maxSpeed = 4.0f;
    sparkle.spread = 360.0f;
    sparkle.startColor = {0.8f, 1.0f, 1.0f, 1.0f};
    sparkle.endColor = {0.3f, 0.95f, 1.0f, 0.0f};
    sparkle.startSize = 0.18f;
    sparkle.endSize = 0.0f;
    return sparkle;
}

// Rounds to a whole number of teeth, then shares the width among them, so the row ends exactly at
// its edges. A width of 2 gives 4.44, so 4 teeth of 0.5; a width of 0.2 rounds to 0 and is raised
// to one tooth, which avoids a division by zero.
float SpikeToothWidth(float width) {
    return width / static_cast<float>(std::max(1L, std::lround(width / 0.45f)));
}

std::shared_ptr<const engine::Sprite> Spikes(Vec2 size) {
    const float tooth = SpikeToothWidth(size.x);
    // Rounded, not truncated: a quotient that comes out as 3.9999 must still count as 4 teeth.
    const int teeth = static_cast<int>(std::lround(size.x / tooth));
    const float left = -0.5f * size.x;
    SpriteCanvas canvas;
    for (int i = 0; i < teeth; ++i) {
        const float x = left + tooth * static_cast<float>(i);
        canvas.FillPolygon({{x, 0}, {x + tooth, 0}, {x + 0.5f * tooth, size.y}},
                           Ramp({0, 0}, {0.35f, 0.37f, 0.42f, 1}, {0, size.y},
                                {0.92f, 0.94f, 0.97f, 1}, 0.15f, kDanger));
    }
    // Drawn after the teeth so that it covers their feet and joins them into one base.
    canvas.FillRect({left, 0}, {-left, 0.1f * size.y}, Solid({0.2f, 0.2f, 0.24f, 1}));
    return canvas.Build();
}

// Here w is half the width but h the whole height. The ends are 84% as wide as the belly, and the
// hoops run the full width, so they stand out slightly from the tapering sides. The spot is sized
// by the shorter side to fit low barrels as well as narrow ones.
std::shared_ptr<const engine::Sprite> Barrel(Vec2 size) {
    const float w = 0.5f * size.x, h = size.y;
    const std::vector<Vec2> outline{{-0.84f * w, 0}, {0.84f * w, 0}, {w, 0.3f * h},
                                    {w, 0.7f * h},   {0.84f * w, h}, {-0.84f * w, h},
                                    {-w, 0.7f * h},  {-w, 0.3f * h}};
    const Color hoop{0.25f, 0.05f, 0.04f, 1};
    return SpriteCanvas()
        .FillPolygon(outline, Ramp({-w, 0}, {0.7f, 0.08f, 0.06f, 1}, {w, 0}, {1.0f, 0.4f, 0.15f, 1},
                                   0.15f, kDanger))
        .FillRect({-w, 0.2f * h}, {w, 0.28f * h}, Solid(hoop))
        .FillRect({-w, 0.72f * h}, {w, 0.8f * h}, Solid(hoop))
        .FillRect({-0.84f * w, 0.92f * h}, {0.84f * w, h}, Solid({1.0f, 0.6f, 0.4f, 1}))
        .FillCircle({0, 0.5f * h}, 0.18f * std::min(size.x, h), Solid({1.0f, 0.85f, 0.1f, 1}))
        .Build();
}

// Each tooth takes 22.5 degrees: it climbs from its root at 0.78 of the radius to its tip over
// 15.75 degrees and drops back over the other 6.75. The uneven flanks make the teeth lean one way.
std::shared_ptr<const engine::Sprite> Saw(float radius) {
    constexpr int kTeeth = 16;
    std::vector<Vec2> outline;
    for (int i = 0; i < kTeeth; ++i) {
        const float a = 360.0f * static_cast<float>(i) / kTeeth;
        outline.push_back(AtAngle(a, 0.78f * radius));
        outline.push_back(AtAngle(a + 0.7f * 360.0f / kTeeth, radius));
    }
    return SpriteCanvas()
        .FillPolygon(outline, Ramp({0, radius}, {0.95f, 0.96f, 1, 1}, {0, -radius},
                                   {0.45f, 0.47f, 0.52f, 1}, 0.2f, kDanger))
        .FillCircle({0, 0}, 0.5f * radius, Solid({0.3f, 0.32f, 0.36f, 1}))
        .FillCircle({0, 0}, 0.15f * radius, Solid({0.9f, 0.9f, 0.92f, 1}))
        .Build();
}

// Only the angle of the direction counts, not its length; a zero vector gives angle 0, along x.
std::shared_ptr<const engine::Sprite> Boost(Vec2 size, Vec2 direction, bool oneShot) {
    const Color colour = oneShot ? Color{1.0f, 0.55f, 0.1f, 1} : Color{0.85f, 1.0f, 0.2f, 1};
    const int chevrons = oneShot ? 2 : 3;
    const float degrees = std::atan2(direction.y, direction.x) * engine::kRadToDeg;
    const float c = 0.4f * std::min(size.x, size.y);
    const Vec2 centre{0, 0.5f * size.y};
    SpriteCanvas canvas;
    canvas.FillRect({-0.5f * size.x, 0}, {0.5f * size.x, size.y}, Solid(colour.WithAlpha(0.15f)));
    for (int i = 0; i < chevrons; ++i) {
        // Spaces the chevrons evenly about the panel's centre: three lie at -0.8c, 0 and 0.8c, two
        // at -0.4c and 0.4c. Each is 0.7c long, so three span 2.3c, or 0.92 of the panel's shorter
        // side, before the stroke's width.
        const float along = (static_cast<float>(i) - 0.5f * (chevrons - 1)) * 0.8f * c;
        const Vec2 tip = centre + AtAngle(degrees, along + 0.35f * c);
        const Vec2 back = centre + AtAngle(degrees, along - 0.35f * c);
        canvas.StrokePolyline(
            {back + AtAngle(degrees + 90, 0.5f * c), tip, back + AtAngle(degrees - 90, 0.5f * c)},
            (oneShot ? 0.22f : 0.14f) * c, Glowing(colour, 0.2f * c, colour.WithAlpha(0.6f)));
    }
    return canvas.Build();
}

// The arms are 72 degrees apart and each fills 40 of them, which leaves gaps that make the turning
// visible. The hub goes on last, over the point where the arms meet.
std::shared_ptr<const engine::Sprite> Spinner(float radius) {
    constexpr int kArms = 5;
    SpriteCanvas canvas;
    for (int i = 0; i < kArms; ++i) {
        const float a = 360.0f * static_cast<float>(i) / kArms;
        canvas.FillPolygon({{0, 0}, AtAngle(a, radius), AtAngle(a + 40.0f, 0.55f * radius)},
                           Glowing({1, 1, 1, 0.55f}, 0.1f * radius, {1, 1, 1, 0.3f}));
    }
    return canvas.FillCircle({0, 0}, 0.12f * radius, Solid({1, 1, 1, 0.8f})).Build();
}

}  // namespace content::art
