/*
 * Draws the interface's pictures as vector shapes around the origin, with y pointing up. The
 * simple ones open a canvas, add shapes from back to front and build the sprite. AppIcon instead
 * joins finished sprites: Place copies their shapes, transformed, into one list that becomes a
 * single sprite, and AppIconPicture turns that into pixels.
 */
#include "content/icons.h"

#include <cmath>
#include <numbers>
#include <vector>

#include "content/bike_art.h"
#include "content/bike_geometry.h"
#include "content/ui_kit.h"
#include "engine/render/sprite_canvas.h"

namespace content::icons {

using engine::Color;
using engine::Paint;
using engine::Vec2;

std::shared_ptr<const engine::Sprite> Gem() {
    engine::SpriteCanvas c;
    const Color light = Color::Hex(0x7DF9FF), mid = Color::Hex(0x1FB6FF),
                deep = Color::Hex(0x0A5BD8);
    // The full outline goes down first and is the one shape with a glow; the facets are laid over
    // it. They share its corners, so a corner moved here must be moved in the facets too.
    c.FillPolygon({{-0.5f, 0.15f}, {-0.25f, 0.45f}, {0.25f, 0.45f}, {0.5f, 0.15f}, {0.0f, -0.5f}},
                  Paint(mid).WithGlow(0.18f, light.WithAlpha(0.7f)));
    c.FillPolygon({{-0.25f, 0.45f}, {0.25f, 0.45f}, {0.12f, 0.15f}, {-0.12f, 0.15f}}, light);
    c.FillPolygon({{-0.12f, 0.15f}, {0.12f, 0.15f}, {0.0f, -0.5f}}, deep);
    c.FillPolygon({{-0.5f, 0.15f}, {-0.12f, 0.15f}, {0.0f, -0.5f}}, mid);
    c.FillCircle({-0.18f, 0.32f}, 0.05f, Color{1, 1, 1, 0.9f});
    return c.Build();
}

std::shared_ptr<const engine::Sprite> Pause() {
    engine::SpriteCanvas c;
    c.FillRect({-0.32f, -0.4f}, {-0.08f, 0.4f}, palette::kWhite);
    c.FillRect({0.08f, -0.4f}, {0.32f, 0.4f}, palette::kWhite);
    return c.Build();
}

std::shared_ptr<const engine::Sprite> Spark() {
    engine::SpriteCanvas c;
    // The points alternate between tips 0.5 out and notches at 0.09, which makes the thin arms.
    // The fill is plain white so that an image's colour can tint it, as the record badge does.
    c.FillPolygon({{0.0f, 0.5f},
                   {0.09f, 0.09f},
                   {0.5f, 0.0f},
                   {0.09f, -0.09f},
                   {0.0f, -0.5f},
                   {-0.09f, -0.09f},
                   {-0.5f, 0.0f},
                   {-0.09f, 0.09f}},
                  Paint(palette::kWhite).WithGlow(0.15f, palette::kWhite.WithAlpha(0.5f)));
    return c.Build();
}

std::shared_ptr<const engine::Sprite> Trophy() {
    engine::SpriteCanvas c;
    const Paint gold = Paint(palette::kGold).WithGlow(0.12f, palette::kGold.WithAlpha(0.6f));
    c.FillPolygon({{-0.35f, 0.45f}, {0.35f, 0.45f}, {0.25f, 0.0f}, {0.0f, -0.12f}, {-0.25f, 0.0f}},
                  gold);
    // The left handle sweeps from 90 to 270 degrees by way of the left, the right one from -90 to
    // 90, so both bulge away from the cup.
    c.StrokeArc({-0.35f, 0.25f}, 0.14f, 90.0f, 270.0f, 0.06f, palette::kGold);
    c.StrokeArc({0.35f, 0.25f}, 0.14f, -90.0f, 90.0f, 0.06f, palette::kGold);
    // The stem runs from the cup's tip at -0.12 to the top of the foot at -0.32, so the parts join
    // without a gap.
    c.FillRect({-0.06f, -0.12f}, {0.06f, -0.32f}, palette::kGold);
    c.FillRect({-0.25f, -0.32f}, {0.25f, -0.45f}, palette::kGold);
    return c.Build();
}

namespace {

/// A sprite's shapes scaled, turned and moved, to be drawn into another sprite.
void Place(std::vector<engine::SpriteShape>& into, const engine::Sprite& sprite, float scale,
           float degrees, Vec2 offset) {
    // Scales and turns about the sprite's own origin, then moves. The order matters: an offset
    // added first would be scaled and turned as well.
    auto move = [&](Vec2 p) { return engine::Rotate(p * scale, degrees) + offset; };
    // Each shape is copied, because the source sprite is const and may be placed again, as the
    // wheel is.
    for (engine::SpriteShape shape : sprite.Shapes()) {
        for (Vec2& v : shape.triangles) {
            v = move(v);
        }
        // A gradient's ends are points in the same space as the corners, so they must move along
        // or the colours would slide off the shape.
        if (shape.gradient) {
            shape.gradient->from = move(shape.gradient->from);
            shape.gradient->to = move(shape.gradient->to);
        }
        // Blur is a length: it scales, but turning and moving do not affect it.
        shape.blur *= scale;
        into.push_back(std::move(shape));
    }
}

/// A square with rounded corners.
std::vector<Vec2> RoundedSquare(float half, float radius) {
    std::vector<Vec2> outline;
    // The centres of the four corner arcs, anticlockwise from the top right. The radius must not
    // exceed `half`, or the centres would cross over.
    const Vec2 corners[] = {{half - radius, half - radius},
                            {-half + radius, half - radius},
                            {-half + radius, -half + radius},
                            {half - radius, -half + radius}};
    constexpr int kSteps = 8;
    for (int corner = 0; corner < 4; ++corner) {
        for (int step = 0; step <= kSteps; ++step) {
            // Each corner starts at 90 degrees times its index and sweeps 90 more: corner 1, step
            // 4 is at 135. With both ends included that is 9 points a corner, 36 in all, and the
            // straight sides arise between one arc's end and the next one's start.
            const float angle =
                static_cast<float>(std::numbers::pi) *
                (0.5f * static_cast<float>(corner) + 0.5f * static_cast<float>(step) / kSteps);
            outline.push_back(corners[corner] +
                              Vec2{std::cos(angle) * radius, std::sin(angle) * radius});
        }
    }
    return outline;
}

}  // namespace

std::shared_ptr<const engine::Sprite> AppIcon() {
    engine::SpriteCanvas c;
    const float half = kAppIconArea.max.x;
    c.FillPolygon(RoundedSquare(half, 0.11f),
                  Paint(engine::LinearGradient{
                      {0.0f, half}, {0.0f, -half}, Color::Hex(0x1E90FF), palette::kViolet}));
    // The road: a hill rising to the right, the theme's white line on its crest.
    auto road = [](float x) { return -0.22f + 0.09f * x + 0.05f * std::sin(3.0f * x); };
    std::vector<Vec2> crest;
    for (int i = 0; i <= 16; ++i) {
        const float x = -half + 2.0f * half * static_cast<float>(i) / 16.0f;
        crest.push_back({x, road(x)});
    }
    // The crest runs left to right, so the outline goes on down the right side and back along the
    // bottom. The bottom corners are cut straight across where the square's are round; the cut
    // lies inside the arc, so the hill never shows past the square.
    std::vector<Vec2> hill = crest;
    hill.push_back({half, -half + 0.11f});
    hill.push_back({half - 0.11f, -half});
    hill.push_back({-half + 0.11f, -half});
    hill.push_back({-half, -half + 0.11f});
    c.FillPolygon(hill, palette::kInk);
    c.StrokePolyline(crest, 0.035f, palette::kWhite);
    const Vec2 gem{0.31f, 0.32f};
    std::shared_ptr<const engine::Sprite> gemSprite = Gem();
    std::shared_ptr<const engine::Sprite> backdrop = c.Build();

    std::vector<engine::SpriteShape> shapes = backdrop->Shapes();
    // At 0.22 the gem spans about 0.11 to each side of its middle, which keeps it inside the
    // square's edge at 0.5.
    Place(shapes, *gemSprite, 0.22f, 0.0f, gem);
    // The free bike up on its rear wheel, that wheel on the road.
    const BikeSprites bike = DrawBike(BikeDesigns().front());
    constexpr float kScale = 0.3f;
    constexpr float kTilt = 28.0f;
    // The axle goes one scaled wheel radius above the road at x = -0.2, where the road is at about
    // -0.266.
    const Vec2 rearOnRoad{-0.2f, road(-0.2f) + bike::kWheelRadius * kScale};
    // Place maps a point to its scaled and turned self plus the origin. Taking the turned axle
    // away therefore gives the origin that puts the rear axle exactly on `rearOnRoad`.
    const Vec2 origin = rearOnRoad - engine::Rotate(bike::kRearAxle * kScale, kTilt);
    Place(shapes, *bike.body, kScale, kTilt, origin);
    for (Vec2 axle : {bike::kRearAxle, bike::kFrontAxle}) {
        // The wheel is drawn about its own middle, so each axle is carried through the body's
        // transform to become the wheel's offset.
        Place(shapes, *bike.wheel, kScale, kTilt, origin + engine::Rotate(axle * kScale, kTilt));
    }
    return std::make_shared<const engine::Sprite>(std::move(shapes));
}

engine::SpriteImage AppIconPicture(int side) {
    return engine::DrawSpritePicture(*AppIcon(), kAppIconArea, side);
}

}  // namespace content::icons
