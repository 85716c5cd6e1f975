#include "content/icons.h"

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

std::shared_ptr<const engine::Sprite> Trophy() {
    engine::SpriteCanvas c;
    const Paint gold = Paint(palette::kGold).WithGlow(0.12f, palette::kGold.WithAlpha(0.6f));
    c.FillPolygon({{-0.35f, 0.45f}, {0.35f, 0.45f}, {0.25f, 0.0f}, {0.0f, -0.12f}, {-0.25f, 0.0f}},
                  gold);
    c.StrokeArc({-0.35f, 0.25f}, 0.14f, 90.0f, 270.0f, 0.06f, palette::kGold);
    c.StrokeArc({0.35f, 0.25f}, 0.14f, -90.0f, 90.0f, 0.06f, palette::kGold);
    c.FillRect({-0.06f, -0.12f}, {0.06f, -0.32f}, palette::kGold);
    c.FillRect({-0.25f, -0.32f}, {0.25f, -0.45f}, palette::kGold);
    return c.Build();
}

}  // namespace content::icons
