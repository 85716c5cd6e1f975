// Plain and rounded rectangles are drawn as geometry every frame (they are a handful of
// triangles); sprites go through the render system, which keeps them rasterised, stretched from
// their bounds over the element's rectangle. Texts are the expensive part, so each Text keeps its
// lines as white textures for the pixel size it was last drawn at and is tinted at draw time.

#include "engine/ui/ui_painter.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include "engine/render/pixel_blend.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/font_library.h"
#include "engine/ui/image.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "engine/ui/text_rendered.h"

namespace engine {

namespace {

constexpr int kCornerSegments = 8;
/// Hidden elements kept ready (PanelGroup::SetReadyWhileHidden) whose sprites and texts are
/// asked for in a frame, and of their texts' lines those made (a fraction of a millisecond
/// each): a screen newly kept ready asks for many new sprites, whose textures come in in a
/// later frame, and a long hidden text has many lines.
constexpr std::size_t kReadyPerFrame = 8;
constexpr int kTextLinesAheadPerFrame = 2;

Uint8 ToByte(float v) {
    return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

SDL_Color ToSdl(Color c) {
    return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
}

Color Multiply(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

SDL_FRect ToPixels(const Letterbox& box, const Rect& r) {
    Vec2 topLeft = box.ToPixels({r.min.x, r.max.y});
    return {topLeft.x, topLeft.y, r.Width() * box.scale, r.Height() * box.scale};
}

SDL_Rect ToClip(const Letterbox& box, const Rect& r) {
    SDL_FRect f = ToPixels(box, r);
    int x0 = static_cast<int>(std::floor(f.x));
    int y0 = static_cast<int>(std::floor(f.y));
    int x1 = static_cast<int>(std::ceil(f.x + f.w));
    int y1 = static_cast<int>(std::ceil(f.y + f.h));
    return {x0, y0, x1 - x0, y1 - y0};
}

SDL_Vertex Vertex(Vec2 pixel, SDL_Color color) {
    return {{pixel.x, pixel.y}, color, {0, 0}};
}

/// A filled rectangle with round corners: the middle and its two sides as rectangles, each corner
/// a fan about its centre. The software renderer blends a triangle through a scratch image of its
/// bounding box, so that a fan about the middle of the rectangle, each triangle spanning a quarter
/// of it, would cost it ten times the area. The corners lie on whole pixels, where that renderer
/// puts every corner of a triangle: the pieces meet edge to edge and each pixel is drawn once.
void FillRoundedRect(const RenderContext& ctx, const SDL_FRect& r, float radius, SDL_Color color) {
    SDL_Renderer* renderer = ctx.renderer;
    radius = std::min({radius, r.w / 2, r.h / 2});
    const Vec2 centres[4] = {{r.x + r.w - radius, r.y + radius},
                             {r.x + radius, r.y + radius},
                             {r.x + radius, r.y + r.h - radius},
                             {r.x + r.w - radius, r.y + r.h - radius}};
    // Pixel y grows downwards: corner 0 is the top right, then counter-clockwise. The quarter
    // points are exact, so that the fans' straight sides run along the rectangles' edges.
    auto point = [&](int corner, int step) {
        const int degrees = 90 * corner + 90 * step / kCornerSegments;
        float cos = 0.0f, sin = 0.0f;
        if (degrees % 90 == 0) {
            constexpr float kQuarters[4][2] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
            cos = kQuarters[degrees / 90 % 4][0];
            sin = kQuarters[degrees / 90 % 4][1];
        } else {
            const float angle = 90.0f * corner + 90.0f * step / kCornerSegments;
            cos = std::cos(angle * kDegToRad);
            sin = std::sin(angle * kDegToRad);
        }
        const Vec2 c = centres[corner];
        return SDL_Point{static_cast<int>(c.x + cos * radius),
                         static_cast<int>(c.y - sin * radius)};
    };
    auto whole = [](Vec2 p) { return SDL_Point{static_cast<int>(p.x), static_cast<int>(p.y)}; };
    const SDL_Point topRight = whole(centres[0]), topLeft = whole(centres[1]);
    const SDL_Point bottomLeft = whole(centres[2]);
    const int top = point(0, kCornerSegments).y, bottom = point(2, kCornerSegments).y;
    const int left = point(1, kCornerSegments).x, right = point(0, 0).x;
    const SDL_Rect pieces[3] = {
        {topLeft.x, top, topRight.x - topLeft.x, bottom - top},
        {left, topLeft.y, topLeft.x - left, bottomLeft.y - topLeft.y},
        {topRight.x, topRight.y, right - topRight.x, bottomLeft.y - topRight.y}};
    SDL_SetRenderDrawColor(renderer, color.r, color.g, color.b, color.a);
    for (const SDL_Rect& piece : pieces) {
        if (piece.w > 0 && piece.h > 0) {
            SDL_RenderFillRect(renderer, &piece);
        }
    }
    if (const auto pixels = ctx.pixels ? ctx.pixels->Rows() : std::nullopt) {
        // Blended here: SDL would make a scratch image for each small triangle.
        SDL_RenderFlush(renderer);
        const PixelClip clip = ctx.pixels->Clip(renderer);
        const std::uint32_t argb = Argb(color.r, color.g, color.b, color.a);
        auto corner = [](SDL_Point p) { return PixelPoint{p.x, p.y}; };
        for (int c = 0; c < 4; ++c) {
            for (int step = 0; step < kCornerSegments; ++step) {
                BlendTriangle(
                    *pixels, clip,
                    {corner(whole(centres[c])), corner(point(c, step)), corner(point(c, step + 1))},
                    {argb, argb, argb});
            }
        }
        return;
    }
    auto vertex = [color](SDL_Point p) {
        return Vertex({static_cast<float>(p.x), static_cast<float>(p.y)}, color);
    };
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    for (int corner = 0; corner < 4; ++corner) {
        const int first = static_cast<int>(vertices.size());
        vertices.push_back(vertex(whole(centres[corner])));
        for (int step = 0; step <= kCornerSegments; ++step) {
            vertices.push_back(vertex(point(corner, step)));
            if (step > 0) {
                indices.insert(indices.end(), {first, first + step, first + step + 1});
            }
        }
    }
    SDL_RenderGeometry(renderer, nullptr, vertices.data(), static_cast<int>(vertices.size()),
                       indices.data(), static_cast<int>(indices.size()));
}

/// White glyphs, tinted when drawn; an empty line gets no texture.
void MakeLineTexture(SDL_Renderer* renderer, TTF_Font* font, const std::string& text,
                     LineTexture& line) {
    if (text.empty() || !font) {
        return;
    }
    SDL_Surface* surface =
        TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255});
    if (!surface) {
        return;
    }
    line.texture = SDL_CreateTextureFromSurface(renderer, surface);
    line.width = surface->w;
    line.height = surface->h;
    SDL_FreeSurface(surface);
    if (line.texture) {
        SDL_SetTextureBlendMode(line.texture, SDL_BLENDMODE_BLEND);
        // Drawn texel for pixel: never filtered, so strokes stay as sharp as the font made them.
        SDL_SetTextureScaleMode(line.texture, SDL_ScaleModeNearest);
    }
}

}  // namespace

void UiPainter::Draw(const RenderContext& ctx, RenderSystem& render,
                     const std::vector<UiEntry>& entries, FontLibrary& fonts,
                     std::size_t& readyFrom) {
    SDL_SetRenderDrawBlendMode(ctx.renderer, SDL_BLENDMODE_BLEND);
    std::size_t ready = 0;      // hidden entries kept ready met so far
    std::size_t stoppedAt = 0;  // the first of them that still has lines to make, plus one
    int linesAhead = kTextLinesAheadPerFrame;
    for (const UiEntry& entry : entries) {
        if (entry.Visible().Width() <= 0.0f || entry.Visible().Height() <= 0.0f) {
            continue;
        }
        SceneObject& object = entry.rect->Object();
        if (entry.group.alpha <= 0.0f) {
            if (!entry.group.readyWhileHidden) {
                continue;
            }
            // Kept ready in turn, a few elements a frame: asked for again, the sprites stay in
            // the cache.
            const std::size_t turn = ready++;
            if (turn < readyFrom || turn >= readyFrom + kReadyPerFrame || stoppedAt) {
                continue;
            }
            for (const auto& component : object.Components()) {
                if (const auto* image = dynamic_cast<const Image*>(component.get());
                    image && image->GetSprite() && image->GetColor().a > 0.0f &&
                    image->FillAmount() > 0.0f) {
                    render.PrepareSprite(image->GetSprite(),
                                         SpriteToPixels(ctx, *image, entry.world));
                } else if (auto* text = dynamic_cast<Text*>(component.get());
                           text && !PrepareText(ctx, *text, entry, fonts, linesAhead)) {
                    stoppedAt = turn + 1;
                }
            }
            continue;
        }
        Color tint{1.0f, 1.0f, 1.0f, entry.group.alpha};
        if (const auto* selectable = object.GetComponent<Selectable>()) {
            tint = Multiply(tint, selectable->CurrentTint());
        }
        SDL_Rect clip = ToClip(ctx.box, entry.clip);
        SDL_RenderSetClipRect(ctx.renderer, &clip);
        for (const auto& component : object.Components()) {
            if (const auto* image = dynamic_cast<const Image*>(component.get())) {
                DrawImage(ctx, render, *image, entry.world, Multiply(image->GetColor(), tint));
            } else if (auto* text = dynamic_cast<Text*>(component.get())) {
                DrawText(ctx, *text, entry.world, Multiply(text->GetColor(), tint), fonts);
            }
        }
    }
    SDL_RenderSetClipRect(ctx.renderer, nullptr);
    // Where a text ran out of lines for this frame, the turn goes on from it.
    readyFrom = stoppedAt ? stoppedAt - 1 : readyFrom + kReadyPerFrame;
    if (readyFrom >= ready) {
        readyFrom = 0;
    }
}

void UiPainter::DrawImage(const RenderContext& ctx, RenderSystem& render, const Image& image,
                          const Rect& world, Color color) {
    Rect filled = world;
    filled.max.x = world.min.x + world.Width() * image.FillAmount();
    if (filled.Width() <= 0.0f || color.a <= 0.0f) {
        return;
    }
    if (const auto& sprite = image.GetSprite()) {
        // The sprite keeps its full stretch; the fill cuts it off.
        SDL_Rect clip;
        SDL_RenderGetClipRect(ctx.renderer, &clip);
        SDL_Rect fill = ToClip(ctx.box, filled);
        SDL_Rect both;
        if (!SDL_IntersectRect(&clip, &fill, &both)) {
            return;
        }
        SDL_RenderSetClipRect(ctx.renderer, &both);
        render.DrawSprite(sprite, SpriteToPixels(ctx, image, world), color);
        SDL_RenderSetClipRect(ctx.renderer, &clip);
        return;
    }
    SDL_FRect pixels = ToPixels(ctx.box, filled);
    SDL_Color c = ToSdl(color);
    // An opaque colour is written as it is: the software renderer blends far slower.
    SDL_SetRenderDrawBlendMode(ctx.renderer, c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    if (image.CornerRadius() > 0.0f) {
        FillRoundedRect(ctx, pixels, image.CornerRadius() * ctx.box.scale, c);
    } else {
        SDL_SetRenderDrawColor(ctx.renderer, c.r, c.g, c.b, c.a);
        SDL_RenderFillRectF(ctx.renderer, &pixels);
    }
    SDL_SetRenderDrawBlendMode(ctx.renderer, SDL_BLENDMODE_BLEND);
}

PixelTransform UiPainter::SpriteToPixels(const RenderContext& ctx, const Image& image,
                                         const Rect& world) {
    const SDL_FRect pixels = ToPixels(ctx.box, world);
    return PixelTransform::Fit(image.GetSprite()->Bounds(), pixels.x, pixels.y, pixels.w, pixels.h);
}

std::optional<UiPainter::TextAtSize> UiPainter::AtSize(const RenderContext& ctx, Text& text,
                                                       FontLibrary& fonts) {
    const TextLayout& layout = text.Layout();
    if (layout.lines.empty()) {
        return std::nullopt;
    }
    const float scale = ctx.box.scale * std::abs(text.GetTransform().LossyScale().y);
    const int pixelSize = static_cast<int>(std::lround(text.FontSize() * scale));
    if (pixelSize < 1) {
        return std::nullopt;
    }
    auto& rendered = text.rendered_;
    if (!rendered || rendered->renderer != ctx.renderer || rendered->pixelSize != pixelSize ||
        rendered->layoutVersion != text.layoutVersion_) {
        rendered = std::make_unique<Text::Rendered>();
        rendered->renderer = ctx.renderer;
        rendered->pixelSize = pixelSize;
        rendered->layoutVersion = text.layoutVersion_;
        rendered->lines.resize(layout.lines.size());
    }
    return TextAtSize{*rendered, fonts, pixelSize, layout.lineHeight * scale};
}

TTF_Font* UiPainter::TextAtSize::Font() const {
    return fonts.At(pixelSize);
}

UiPainter::Lines UiPainter::LinesIn(const Text& text, const TextAtSize& at, float boxY,
                                    float boxHeight, int clipY, int clipBottom) {
    const float blockHeight = at.lineHeight * static_cast<float>(at.rendered.lines.size());
    float top = boxY;
    if (text.VerticalAlignment() == TextVerticalAlign::Middle) {
        top += (boxHeight - blockHeight) / 2;
    } else if (text.VerticalAlignment() == TextVerticalAlign::Bottom) {
        top += boxHeight - blockHeight;
    }
    // Lines wholly above or below the clip are left out (a glyph may reach a little past its
    // line).
    const auto first =
        static_cast<std::ptrdiff_t>(std::max(0.0f, (clipY - top) / at.lineHeight - 1));
    const auto end = std::min(static_cast<std::ptrdiff_t>(at.rendered.lines.size()),
                              static_cast<std::ptrdiff_t>((clipBottom - top) / at.lineHeight + 2));
    return {first, end, top};
}

void UiPainter::DrawText(const RenderContext& ctx, Text& text, const Rect& world, Color color,
                         FontLibrary& fonts) {
    if (color.a <= 0.0f) {
        return;
    }
    const std::optional<TextAtSize> at = AtSize(ctx, text, fonts);
    if (!at) {
        return;
    }
    const TextLayout& layout = text.Layout();
    const SDL_FRect box = ToPixels(ctx.box, world);
    SDL_Rect clip;
    SDL_RenderGetClipRect(ctx.renderer, &clip);
    const auto [first, end, top] = LinesIn(text, *at, box.y, box.h, clip.y, clip.y + clip.h);
    const SDL_Color c = ToSdl(color);
    for (std::ptrdiff_t i = first; i < end; ++i) {
        LineTexture& line = at->rendered.lines[i];
        if (!line.made) {
            line.made = true;
            MakeLineTexture(ctx.renderer, at->Font(), layout.lines[i].text, line);
        }
        if (!line.texture) {
            continue;
        }
        float w = static_cast<float>(line.width);
        float x = box.x;
        if (text.Alignment() == TextAlign::Center) {
            x += (box.w - w) / 2;
        } else if (text.Alignment() == TextAlign::Right) {
            x += box.w - w;
        }
        // On whole pixels: a line between two pixel columns would smear every one-pixel stroke
        // over two, at half strength.
        SDL_FRect dst{std::round(x), std::round(top + at->lineHeight * static_cast<float>(i)), w,
                      static_cast<float>(line.height)};
        SDL_SetTextureColorMod(line.texture, c.r, c.g, c.b);
        SDL_SetTextureAlphaMod(line.texture, c.a);
        SDL_RenderCopyF(ctx.renderer, line.texture, nullptr, &dst);
    }
}

bool UiPainter::PrepareText(const RenderContext& ctx, Text& text, const UiEntry& entry,
                            FontLibrary& fonts, int& lines) {
    if (text.GetColor().a <= 0.0f) {
        return true;
    }
    const std::optional<TextAtSize> at = AtSize(ctx, text, fonts);
    if (!at) {
        return true;
    }
    const SDL_FRect box = ToPixels(ctx.box, entry.world);
    const SDL_Rect clip = ToClip(ctx.box, entry.clip);
    const auto [first, end, top] = LinesIn(text, *at, box.y, box.h, clip.y, clip.y + clip.h);
    for (std::ptrdiff_t i = first; i < end; ++i) {
        LineTexture& line = at->rendered.lines[i];
        if (!line.made) {
            if (lines == 0) {
                return false;
            }
            line.made = true;
            MakeLineTexture(ctx.renderer, at->Font(), text.Layout().lines[i].text, line);
            --lines;
        }
    }
    return true;
}

}  // namespace engine
