#include "engine/render/sprite_batch.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <utility>

#include "engine/render/pixel_blend.h"

namespace engine {

SDL_Color ToSdlColor(Color color) {
    auto byte = [](float v) {
        return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
    };
    return {byte(color.r), byte(color.g), byte(color.b), byte(color.a)};
}

SpriteBatch::SpriteBatch(SDL_Renderer* renderer, SoftwarePixels* pixels, SpriteTextures& textures,
                         SDL_FRect view)
    : renderer_(renderer),
      pixels_(pixels && pixels->Rows() ? pixels : nullptr),
      textures_(textures),
      view_(view) {
    SDL_RendererInfo info;
    software_ = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
}

bool SpriteBatch::Visible(Vec2 lo, Vec2 hi) const {
    return hi.x >= view_.x && lo.x <= view_.x + view_.w && hi.y >= view_.y &&
           lo.y <= view_.y + view_.h;
}

void SpriteBatch::Use(SDL_Texture* texture, bool opaque) {
    if (texture != texture_ || opaque != opaque_) {
        Flush();
        texture_ = texture;
        opaque_ = opaque;
    }
}

namespace {

float PixelsPerUnit(const PixelTransform& toPixels) {
    return std::max(toPixels.xAxis.Length(), toPixels.yAxis.Length());
}

/// The pixel rectangle [lo, hi] the sprite covers.
std::pair<Vec2, Vec2> PixelBounds(const Sprite& sprite, const PixelTransform& toPixels) {
    const SpriteBounds& b = sprite.Bounds();
    const Vec2 corners[4] = {toPixels.Apply(b.min), toPixels.Apply({b.max.x, b.min.y}),
                             toPixels.Apply(b.max), toPixels.Apply({b.min.x, b.max.y})};
    Vec2 lo = corners[0], hi = corners[0];
    for (Vec2 c : corners) {
        lo = {std::min(lo.x, c.x), std::min(lo.y, c.y)};
        hi = {std::max(hi.x, c.x), std::max(hi.y, c.y)};
    }
    return {lo, hi};
}

/// Whether the map neither turns, mirrors nor shears (pixel y runs down, sprite y up).
bool Upright(const PixelTransform& toPixels) {
    return toPixels.xAxis.x > 0.0f && toPixels.yAxis.y < 0.0f &&
           std::abs(toPixels.xAxis.y) < 1e-4f * toPixels.xAxis.x &&
           std::abs(toPixels.yAxis.x) < 1e-4f * -toPixels.yAxis.y;
}

}  // namespace

std::optional<SpriteSpan> SpriteBatch::ViewAcross(const PixelTransform& toPixels) const {
    if (!Upright(toPixels)) {
        return std::nullopt;
    }
    const float x = toPixels.origin.x;
    const float scale = toPixels.xAxis.x;
    return SpriteSpan{(view_.x - x) / scale, (view_.x + view_.w - x) / scale};
}

void SpriteBatch::Prepare(const std::shared_ptr<const Sprite>& sprite,
                          const PixelTransform& toPixels) {
    if (!sprite) {
        return;
    }
    // Those within a view's width or height of the view: the road ahead, not all of the world.
    const auto [lo, hi] = PixelBounds(*sprite, toPixels);
    const Vec2 margin{view_.w, view_.h};
    if (Visible(lo - margin, hi + margin)) {
        textures_.Prepare(sprite, PixelsPerUnit(toPixels), SpriteDensity::Exact,
                          ViewAcross(toPixels));
    }
}

void SpriteBatch::AddSprite(const std::shared_ptr<const Sprite>& sprite,
                            const PixelTransform& toPixels, Color tint, SpriteDensity density) {
    if (!sprite || tint.a <= 0.0f) {
        return;
    }
    const float pixelsPerUnit = PixelsPerUnit(toPixels);
    if (!(pixelsPerUnit > 0.0f)) {
        return;
    }
    const auto [lo, hi] = PixelBounds(*sprite, toPixels);
    if (!Visible(lo, hi)) {
        return;
    }
    const std::optional<SpriteSpan> across = ViewAcross(toPixels);
    const SpriteTexturesToDraw textures = textures_.Get(sprite, pixelsPerUnit, density, across);
    const SpriteTexture* texture = textures.texture;
    if (!texture) {
        return;
    }
    const SDL_Color color = ToSdlColor(tint);
    const std::optional<SpriteSpan>& cut = sprite->Cut();
    // A graphics card's copy would show the texels beyond a cut; its triangles cover each pixel
    // whose centre lies within them, as its neighbour's leave it.
    if (across && (software_ || !cut)) {
        constexpr int kFar = std::numeric_limits<int>::max();
        PixelColumns within{-kFar, kFar};
        if (cut) {
            // The pixels whose centres lie within the cut: a neighbour cut at the same x takes
            // the others, wherever it falls between pixels. The texture holds each of them whole.
            auto firstBeyond = [&](float x) {
                return static_cast<int>(std::ceil(toPixels.Apply({x, 0.0f}).x - 0.5f));
            };
            within = {firstBeyond(cut->left), firstBeyond(cut->right)};
        }
        const std::optional<PixelColumns> drawn = CopyUpright(*texture, toPixels, color, within);
        if (textures.standIn) {
            // Beside what the texture holds, the coarse stand-in, meeting it without a gap.
            if (!drawn) {
                CopyUpright(*textures.standIn, toPixels, color, within);
            } else {
                CopyUpright(*textures.standIn, toPixels, color,
                            PixelColumns{within.from, drawn->from});
                CopyUpright(*textures.standIn, toPixels, color, PixelColumns{drawn->to, within.to});
            }
        }
        return;
    }
    // SDL turns the whole texture, so that one far larger than the view goes as triangles,
    // which it clips.
    const Vec2 extent = hi - lo;
    if (software_ && !cut && extent.x * extent.y <= view_.w * view_.h &&
        CopyTurned(*texture, toPixels, color)) {
        return;
    }
    Use(texture->texture);
    const SpriteBounds& f = texture->frame;
    // The texture's frame, across only as far as the cut.
    const SpriteBounds drawn{{cut ? cut->left : f.min.x, f.min.y},
                             {cut ? cut->right : f.max.x, f.max.y}};
    float u0 = 0.0f, u1 = 1.0f;
    if (cut) {
        u0 = (cut->left - f.min.x) / (f.max.x - f.min.x);
        u1 = (cut->right - f.min.x) / (f.max.x - f.min.x);
    }
    auto vertex = [&](Vec2 p, float u, float v) {
        Vec2 px = toPixels.Apply(p);
        return SDL_Vertex{{px.x, px.y}, color, {u, v}};
    };
    const int first = static_cast<int>(vertices_.size());
    vertices_.push_back(vertex(drawn.min, u0, 1.0f));
    vertices_.push_back(vertex({drawn.max.x, drawn.min.y}, u1, 1.0f));
    vertices_.push_back(vertex(drawn.max, u1, 0.0f));
    vertices_.push_back(vertex({drawn.min.x, drawn.max.y}, u0, 0.0f));
    if (std::abs(toPixels.xAxis.x) < 1e-3f * std::abs(toPixels.xAxis.y) &&
        std::abs(toPixels.yAxis.y) < 1e-3f * std::abs(toPixels.yAxis.x)) {
        // A quarter turn. SDL's software renderer draws two triangles that form an upright
        // rectangle as a plain copy and loses the turn of the texture; four triangles around
        // the centre keep it.
        vertices_.push_back(vertex((drawn.min + drawn.max) / 2.0f, (u0 + u1) / 2.0f, 0.5f));
        for (int i : {4, 0, 1, 4, 1, 2, 4, 2, 3, 4, 3, 0}) {
            indices_.push_back(first + i);
        }
        return;
    }
    for (int i : {0, 1, 2, 0, 2, 3}) {
        indices_.push_back(first + i);
    }
}

std::optional<SpriteBatch::PixelColumns> SpriteBatch::CopyUpright(const SpriteTexture& texture,
                                                                  const PixelTransform& toPixels,
                                                                  SDL_Color color,
                                                                  PixelColumns within) {
    const SpriteBounds& f = texture.frame;
    const Vec2 topLeft = toPixels.Apply({f.min.x, f.max.y});
    const Vec2 bottomRight = toPixels.Apply({f.max.x, f.min.y});
    // A graphics card places and clips a copy to a fraction of a pixel at no cost. Its textures
    // are whole sprites (parts are made for the software renderer only).
    if (!software_) {
        SDL_FRect exact{topLeft.x, topLeft.y, bottomRight.x - topLeft.x, bottomRight.y - topLeft.y};
        Flush();
        SDL_SetTextureColorMod(texture.texture, color.r, color.g, color.b);
        SDL_SetTextureAlphaMod(texture.texture, color.a);
        SDL_RenderCopyF(renderer_, texture.texture, nullptr, &exact);
        return PixelColumns{static_cast<int>(std::floor(exact.x)),
                            static_cast<int>(std::ceil(exact.x + exact.w))};
    }
    // On the software renderer copies land on whole pixels. A texture within a pixel of the
    // drawn size is copied texel for pixel, its top left corner rounded down as SDL's own copies
    // do; a stretched one spans the pixels nearest to its edges, so that two sprites that meet
    // leave no gap between them.
    struct Span {
        int from, size;
    };
    auto span = [](float from, float to, int texels) {
        if (std::abs(to - from - static_cast<float>(texels)) < 1.0f) {
            return Span{static_cast<int>(std::floor(from)), texels};
        }
        const int first = static_cast<int>(std::lround(from));
        return Span{first, static_cast<int>(std::lround(to)) - first};
    };
    const Span across = span(topLeft.x, bottomRight.x, texture.width);
    const Span down = span(topLeft.y, bottomRight.y, texture.height);
    const SDL_Rect whole{across.from, down.from, across.size, down.size};
    const int left = std::max(static_cast<int>(std::floor(view_.x)), within.from);
    const int right = std::min(static_cast<int>(std::ceil(view_.x + view_.w)), within.to);
    const SDL_Rect view{
        left, static_cast<int>(std::floor(view_.y)), right - left,
        static_cast<int>(std::ceil(view_.y + view_.h)) - static_cast<int>(std::floor(view_.y))};
    SDL_Rect shown;
    if (whole.w <= 0 || whole.h <= 0 || view.w <= 0 || !SDL_IntersectRect(&whole, &view, &shown)) {
        return std::nullopt;
    }
    // The texels behind the part in view, so that SDL never scales more than it shows.
    const double texelsX = static_cast<double>(texture.width) / whole.w;
    const double texelsY = static_cast<double>(texture.height) / whole.h;
    auto texel = [](int pixel, double texels) {
        return static_cast<int>(std::lround(pixel * texels));
    };
    int u0 = texel(shown.x - whole.x, texelsX);
    int u1 = texel(shown.x + shown.w - whole.x, texelsX);
    // Of a texture that holds some columns, the part in view of those.
    const int held0 = texture.firstColumn;
    const int held1 = texture.firstColumn + texture.columns;
    if (u0 < held0 || u1 > held1) {
        u0 = std::max(u0, held0);
        u1 = std::min(u1, held1);
        if (u1 <= u0) {
            return std::nullopt;
        }
        const int x0 = whole.x + static_cast<int>(std::lround(u0 / texelsX));
        shown.w = whole.x + static_cast<int>(std::lround(u1 / texelsX)) - x0;
        shown.x = x0;
    }
    const int v0 = texel(shown.y - whole.y, texelsY);
    const SDL_Rect source{u0 - held0, v0, std::max(1, u1 - u0),
                          std::max(1, texel(shown.y + shown.h - whole.y, texelsY) - v0)};
    Flush();
    const PixelColumns drawn{shown.x, shown.x + shown.w};
    const bool untinted = color.r == 255 && color.g == 255 && color.b == 255 && color.a == 255;
    if (untinted && BlendIntoPixels(texture, source, shown)) {
        return drawn;
    }
    SDL_SetTextureColorMod(texture.texture, color.r, color.g, color.b);
    SDL_SetTextureAlphaMod(texture.texture, color.a);
    SDL_RenderCopy(renderer_, texture.texture, &source, &shown);
    return drawn;
}

bool SpriteBatch::BlendIntoPixels(const SpriteTexture& texture, SDL_Rect source, SDL_Rect shown) {
    if (!pixels_) {
        return false;
    }
    const PixelClip clip = pixels_->Clip(renderer_);
    const SDL_Rect bounds{clip.x0, clip.y0, clip.x1 - clip.x0, clip.y1 - clip.y0};
    SDL_Rect drawn;
    if (!SDL_IntersectRect(&shown, &bounds, &drawn)) {
        return true;
    }
    const bool stretched = source.w != shown.w || source.h != shown.h;
    SDL_ScaleMode scaleMode = SDL_ScaleModeNearest;
    if (stretched && (!SDL_RectEquals(&drawn, &shown) ||
                      SDL_GetTextureScaleMode(texture.texture, &scaleMode) != 0 ||
                      scaleMode != SDL_ScaleModeLinear)) {
        return false;
    }
    void* texels = nullptr;
    int pitch = 0;
    // Only textures that can be read back lock (those of the software renderer).
    if (SDL_LockTexture(texture.texture, nullptr, &texels, &pitch) != 0) {
        return false;
    }
    SDL_RenderFlush(renderer_);
    ConstPixelRows from{static_cast<const std::uint32_t*>(texels), pitch};
    if (stretched) {
        // Into the scratch image first, with SDL's own filter, as SDL itself does.
        auto& scratch = pixels_->stretched;
        scratch.resize(static_cast<std::size_t>(shown.w) * shown.h);
        SDL_Surface* whole = SDL_CreateRGBSurfaceWithFormatFrom(
            texels, texture.columns, texture.height, 32, pitch, SDL_PIXELFORMAT_ARGB8888);
        SDL_Surface* into = SDL_CreateRGBSurfaceWithFormatFrom(
            scratch.data(), shown.w, shown.h, 32, shown.w * 4, SDL_PIXELFORMAT_ARGB8888);
        const bool done =
            whole && into && SDL_SoftStretchLinear(whole, &source, into, nullptr) == 0;
        SDL_FreeSurface(whole);
        SDL_FreeSurface(into);
        if (!done) {
            SDL_UnlockTexture(texture.texture);
            return false;
        }
        from = {scratch.data(), shown.w * 4};
    } else {
        from.pixels += std::ptrdiff_t{source.y + drawn.y - shown.y} * (pitch / 4) + source.x +
                       drawn.x - shown.x;
    }
    const PixelRows target = *pixels_->Rows();
    auto* to = reinterpret_cast<unsigned char*>(target.pixels) +
               std::ptrdiff_t{drawn.y} * target.pitch + std::ptrdiff_t{drawn.x} * 4;
    BlendOver(from, {reinterpret_cast<std::uint32_t*>(to), target.pitch}, drawn.w, drawn.h);
    SDL_UnlockTexture(texture.texture);
    return true;
}

bool SpriteBatch::CopyTurned(const SpriteTexture& texture, const PixelTransform& toPixels,
                             SDL_Color color) {
    // A turn without stretch or mirror: the y axis is the x axis turned a quarter (pixel y runs
    // down, sprite y up).
    const Vec2 x = toPixels.xAxis;
    const Vec2 expectedY{x.y, -x.x};
    const float scale = x.Length();
    if ((toPixels.yAxis - expectedY).Length() > 1e-3f * scale) {
        return false;
    }
    // SDL turns the copy clockwise on the screen about `centre`, the pivot's place in it.
    const float stretch = scale / texture.texelsPerUnit;
    const SDL_FPoint centre{-texture.frame.min.x * scale, texture.frame.max.y * scale};
    const Vec2 pivot = toPixels.origin;
    const SDL_FRect to{pivot.x - centre.x, pivot.y - centre.y,
                       static_cast<float>(texture.width) * stretch,
                       static_cast<float>(texture.height) * stretch};
    const double degrees = std::atan2(x.y, x.x) * 180.0 / 3.14159265358979323846;
    Flush();
    SDL_SetTextureColorMod(texture.texture, color.r, color.g, color.b);
    SDL_SetTextureAlphaMod(texture.texture, color.a);
    // The software renderer samples turned textures at the nearest texel either way, and turns
    // a copy faster than it maps triangles.
    SDL_SetTextureScaleMode(texture.texture, SDL_ScaleModeNearest);
    SDL_RenderCopyExF(renderer_, texture.texture, nullptr, &to, degrees, &centre, SDL_FLIP_NONE);
    SDL_SetTextureScaleMode(texture.texture, SDL_ScaleModeLinear);
    return true;
}

void SpriteBatch::AddTriangles(const std::vector<SDL_Vertex>& vertices,
                               const std::vector<int>& indices, bool opaque) {
    Use(nullptr, opaque);
    const int first = static_cast<int>(vertices_.size());
    vertices_.insert(vertices_.end(), vertices.begin(), vertices.end());
    for (int i : indices) {
        indices_.push_back(first + i);
    }
}

bool SpriteBatch::BlendTrianglesIntoPixels() {
    if (!pixels_ || texture_ || opaque_) {
        return false;
    }
    auto same = [](const SDL_Color& a, const SDL_Color& b) {
        return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
    };
    // SDL fills a pair of one-coloured triangles that make an upright rectangle as a rectangle,
    // with other arithmetic: those are left to it.
    for (std::size_t i = 0; i + 2 < indices_.size(); i += 3) {
        const SDL_Color& c = vertices_[indices_[i]].color;
        if (same(c, vertices_[indices_[i + 1]].color) &&
            same(c, vertices_[indices_[i + 2]].color)) {
            return false;
        }
    }
    SDL_RenderFlush(renderer_);
    const PixelRows target = *pixels_->Rows();
    const PixelClip clip = pixels_->Clip(renderer_);
    for (std::size_t i = 0; i + 2 < indices_.size(); i += 3) {
        PixelPoint corners[3];
        std::uint32_t argb[3];
        for (int k = 0; k < 3; ++k) {
            const SDL_Vertex& v = vertices_[indices_[i + k]];
            // On whole pixels, as SDL puts them.
            corners[k] = {static_cast<int>(v.position.x), static_cast<int>(v.position.y)};
            argb[k] = Argb(v.color.r, v.color.g, v.color.b, v.color.a);
        }
        BlendTriangle(target, clip, corners, argb);
    }
    return true;
}

void SpriteBatch::Flush() {
    if (!indices_.empty() && !BlendTrianglesIntoPixels()) {
        if (opaque_) {
            SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        }
        SDL_RenderGeometry(renderer_, texture_, vertices_.data(),
                           static_cast<int>(vertices_.size()), indices_.data(),
                           static_cast<int>(indices_.size()));
        if (opaque_) {
            SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        }
    }
    vertices_.clear();
    indices_.clear();
}

}  // namespace engine
