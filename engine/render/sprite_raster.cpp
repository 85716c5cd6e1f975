#include "engine/render/sprite_raster.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <utility>

// Each shape is first rasterised into a coverage mask of 4 x 4 samples per texel: every triangle
// sets the samples inside it, so triangles that share an edge or overlap paint a shape once and
// leave no seams. The shape is then composited over the image with premultiplied alpha, its
// colour (or gradient) taken at the texel centre. A blurred shape turns its coverage into an
// alpha layer, blurs it with three box passes (close to a Gaussian) that together reach the blur
// distance, and scales the result so that its brightest texel has the colour's alpha: a thin
// line gets as visible a glow as a large area. The finished image is stored with straight alpha,
// and transparent texels take the colour of their neighbours so that filtered sampling leaves no
// dark fringe.
//
// A sprite without blurred shapes is painted in bands of rows, each shape over each band, so that
// the buffers of 16-bit channels hold a band and not the whole image (a road piece of 2000 x 900
// texels would take 14 MiB): a texel's coverage and colour depend on nothing but its own samples,
// and its border colour on its neighbours, which the band paints one row beyond each end. A blur
// reaches across the image, so that a sprite with one is painted in one piece. Where only some
// columns are wanted (a road piece far wider than the view), the bands are as narrow, with a
// column beyond each side for the border colours, likewise.

namespace engine {

namespace {

constexpr int kSamples = 4;  // per texel side

/// Rows of texels painted at once, where a sprite is painted in bands.
constexpr int kBandRows = 64;

/// A texel being painted: premultiplied, 16 bits a channel (8 bytes a texel rather than the 16
/// of floats, for sprites of millions of texels), far finer than the 8 bits it ends in.
struct Premultiplied {
    static constexpr float kOne = 65535.0f;
    std::uint16_t r = 0;
    std::uint16_t g = 0;
    std::uint16_t b = 0;
    std::uint16_t a = 0;
};

/// The least alpha that shows in the finished image (its 8-bit alpha is above 0).
const std::uint16_t kFirstShown = [] {
    std::uint16_t a = 0;
    while (std::lround(static_cast<float>(a) / Premultiplied::kOne * 255.0f) == 0) {
        ++a;
    }
    return a;
}();

bool Shows(std::uint16_t alpha) {
    return alpha >= kFirstShown;
}

struct TexelBox {
    int x0, y0, x1, y1;  // inclusive
    bool Empty() const { return x1 < x0 || y1 < y0; }
};

class Rasteriser {
public:
    Rasteriser(const Sprite& sprite, float texelsPerUnit, int maxSide);
    /// The image's columns [first, first + count), painted in bands of rows or in one piece.
    SpriteImage Paint(const Sprite& sprite, bool inBands, int first, int count);
    /// The columns that touch `part`, at least one.
    std::pair<int, int> ColumnsOf(SpriteSpan part) const;
    int Width() const { return width_; }

private:
    /// Paints rows [top, bottom) of `out`.
    void PaintBand(const Sprite& sprite, int top, int bottom, SpriteImage& out);
    void DrawShape(const SpriteShape& shape);
    /// Turns the band's rows [top, bottom) into `out`'s straight-alpha pixels.
    void Finish(int top, int bottom, SpriteImage& out);
    std::size_t Index(int x, int y) const {
        return static_cast<std::size_t>(y - bandTop_) * (bandRight_ - bandLeft_) + x - bandLeft_;
    }
    Vec2 ToTexel(Vec2 p) const {
        return {(p.x - frame_.min.x) * tpu_, (frame_.max.y - p.y) * tpu_};
    }
    Vec2 TexelCentre(int x, int y) const {
        return {frame_.min.x + (static_cast<float>(x) + 0.5f) / tpu_,
                frame_.max.y - (static_cast<float>(y) + 0.5f) / tpu_};
    }
    TexelBox BoxOf(const SpriteShape& shape, int margin) const;
    void FillTriangle(Vec2 a, Vec2 b, Vec2 c);
    void Blend(int x, int y, Color color, float coverage);
    void DrawBlurred(const SpriteShape& shape, const TexelBox& box);

    float tpu_;
    int width_;
    int height_;
    SpriteBounds frame_;
    // The rows and columns being painted, [bandTop_, bandBottom_) x [bandLeft_, bandRight_), and
    // their texels and coverage masks; the image's columns [first_, last_) are kept.
    int bandTop_ = 0;
    int bandBottom_ = 0;
    int bandLeft_ = 0;
    int bandRight_ = 0;
    int first_ = 0;
    int last_ = 0;
    std::vector<Premultiplied> image_;
    std::vector<std::uint16_t> mask_;
};

Rasteriser::Rasteriser(const Sprite& sprite, float texelsPerUnit, int maxSide) {
    Vec2 size = sprite.Size();
    float longest = std::max({size.x, size.y, 1e-6f});
    tpu_ = std::min(texelsPerUnit, static_cast<float>(maxSide - 2) / longest);
    width_ = std::max(1, static_cast<int>(std::ceil(size.x * tpu_))) + 2;
    height_ = std::max(1, static_cast<int>(std::ceil(size.y * tpu_))) + 2;
    frame_.min = sprite.Bounds().min - Vec2{1.0f / tpu_, 1.0f / tpu_};
    frame_.max = frame_.min + Vec2{static_cast<float>(width_), static_cast<float>(height_)} / tpu_;
}

std::pair<int, int> Rasteriser::ColumnsOf(SpriteSpan part) const {
    const int first =
        std::clamp(static_cast<int>(std::floor((part.left - frame_.min.x) * tpu_)), 0, width_ - 1);
    const int end = std::clamp(static_cast<int>(std::ceil((part.right - frame_.min.x) * tpu_)),
                               first + 1, width_);
    return {first, end - first};
}

SpriteImage Rasteriser::Paint(const Sprite& sprite, bool inBands, int first, int count) {
    const int bandRows = inBands ? kBandRows : height_;
    first_ = first;
    last_ = first + count;
    bandLeft_ = std::max(0, first_ - 1);
    bandRight_ = std::min(width_, last_ + 1);
    SpriteImage out;
    out.width = width_;
    out.height = height_;
    out.frame = frame_;
    out.firstColumn = first;
    out.columns = count;
    out.pixels.resize(static_cast<std::size_t>(count) * height_);
    for (int top = 0; top < height_; top += bandRows) {
        PaintBand(sprite, top, std::min(height_, top + bandRows), out);
    }
    return out;
}

void Rasteriser::PaintBand(const Sprite& sprite, int top, int bottom, SpriteImage& out) {
    // A row beyond each end, for the border colours of the band's own rows.
    bandTop_ = std::max(0, top - 1);
    bandBottom_ = std::min(height_, bottom + 1);
    const std::size_t texels =
        static_cast<std::size_t>(bandBottom_ - bandTop_) * (bandRight_ - bandLeft_);
    image_.assign(texels, Premultiplied{});
    mask_.resize(texels);
    for (const SpriteShape& shape : sprite.Shapes()) {
        DrawShape(shape);
    }
    Finish(top, bottom, out);
}

TexelBox Rasteriser::BoxOf(const SpriteShape& shape, int margin) const {
    Vec2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
    for (Vec2 v : shape.triangles) {
        Vec2 t = ToTexel(v);
        lo = {std::min(lo.x, t.x), std::min(lo.y, t.y)};
        hi = {std::max(hi.x, t.x), std::max(hi.y, t.y)};
    }
    return {std::max(bandLeft_, static_cast<int>(std::floor(lo.x)) - margin),
            std::max(bandTop_, static_cast<int>(std::floor(lo.y)) - margin),
            std::min(bandRight_ - 1, static_cast<int>(std::floor(hi.x)) + margin),
            std::min(bandBottom_ - 1, static_cast<int>(std::floor(hi.y)) + margin)};
}

void Rasteriser::FillTriangle(Vec2 a, Vec2 b, Vec2 c) {
    a = ToTexel(a);
    b = ToTexel(b);
    c = ToTexel(c);
    const float top = std::min({a.y, b.y, c.y});
    const float bottom = std::max({a.y, b.y, c.y});
    const int firstRow =
        std::max(bandTop_ * kSamples, static_cast<int>(std::ceil(top * kSamples - 0.5f)));
    const int lastRow = std::min(bandBottom_ * kSamples - 1,
                                 static_cast<int>(std::floor(bottom * kSamples - 0.5f)));
    const Vec2 edges[3][2] = {{a, b}, {b, c}, {c, a}};
    for (int row = firstRow; row <= lastRow; ++row) {
        const float y = (static_cast<float>(row) + 0.5f) / kSamples;
        float left = 1e30f, right = -1e30f;
        for (const auto& edge : edges) {
            Vec2 p = edge[0], q = edge[1];
            if (p.y == q.y || y < std::min(p.y, q.y) || y > std::max(p.y, q.y)) {
                continue;
            }
            float x = p.x + (y - p.y) * (q.x - p.x) / (q.y - p.y);
            left = std::min(left, x);
            right = std::max(right, x);
        }
        if (left > right) {
            continue;
        }
        int firstColumn =
            std::max(bandLeft_ * kSamples, static_cast<int>(std::ceil(left * kSamples - 0.5f)));
        int lastColumn = std::min(bandRight_ * kSamples - 1,
                                  static_cast<int>(std::floor(right * kSamples - 0.5f)));
        std::uint16_t* line = &mask_[Index(bandLeft_, row / kSamples)];
        const int shift = (row % kSamples) * kSamples;
        auto set = [&](int column) {
            line[column / kSamples - bandLeft_] |=
                static_cast<std::uint16_t>(1u << (shift + column % kSamples));
        };
        int column = firstColumn;
        for (; column <= lastColumn && column % kSamples != 0; ++column) {
            set(column);
        }
        // Texels the sample row crosses whole take its four samples at once.
        const auto wholeRow = static_cast<std::uint16_t>(((1u << kSamples) - 1u) << shift);
        for (; column + kSamples - 1 <= lastColumn; column += kSamples) {
            line[column / kSamples - bandLeft_] |= wholeRow;
        }
        for (; column <= lastColumn; ++column) {
            set(column);
        }
    }
}

void Rasteriser::Blend(int x, int y, Color color, float coverage) {
    Premultiplied& dst = image_[Index(x, y)];
    const float a = std::clamp(color.a * coverage, 0.0f, 1.0f);
    const float keep = 1.0f - a;
    auto mix = [&](float source, std::uint16_t old) {
        const float mixed = std::clamp(source, 0.0f, 1.0f) * a * Premultiplied::kOne +
                            static_cast<float>(old) * keep + 0.5f;
        return static_cast<std::uint16_t>(std::min(mixed, Premultiplied::kOne));
    };
    dst.r = mix(color.r, dst.r);
    dst.g = mix(color.g, dst.g);
    dst.b = mix(color.b, dst.b);
    dst.a = mix(1.0f, dst.a);
}

void Rasteriser::DrawShape(const SpriteShape& shape) {
    const int reach = shape.blur > 0.0f ? static_cast<int>(std::ceil(shape.blur * tpu_)) + 1 : 0;
    const TexelBox box = BoxOf(shape, reach);
    if (box.Empty()) {
        return;
    }
    for (int y = box.y0; y <= box.y1; ++y) {
        std::fill_n(&mask_[Index(box.x0, y)], box.x1 - box.x0 + 1, 0);
    }
    for (std::size_t i = 0; i + 2 < shape.triangles.size(); i += 3) {
        FillTriangle(shape.triangles[i], shape.triangles[i + 1], shape.triangles[i + 2]);
    }
    if (shape.blur > 0.0f) {
        DrawBlurred(shape, box);
        return;
    }
    constexpr float kFull = kSamples * kSamples;
    for (int y = box.y0; y <= box.y1; ++y) {
        for (int x = box.x0; x <= box.x1; ++x) {
            if (std::uint16_t m = mask_[Index(x, y)]) {
                Blend(x, y, shape.ColorAt(TexelCentre(x, y)),
                      static_cast<float>(std::popcount(m)) / kFull);
            }
        }
    }
}

/// One box pass of half-width `radius` over `count` values `stride` apart, zero outside.
void BoxPass(float* values, int count, int stride, int radius, std::vector<float>& scratch) {
    scratch.resize(count);
    for (int i = 0; i < count; ++i) {
        scratch[i] = values[static_cast<std::ptrdiff_t>(i) * stride];
    }
    const float norm = 1.0f / static_cast<float>(2 * radius + 1);
    float sum = 0.0f;
    for (int i = 0; i < std::min(radius, count); ++i) {
        sum += scratch[i];
    }
    for (int i = 0; i < count; ++i) {
        if (i + radius < count) {
            sum += scratch[i + radius];
        }
        if (i - radius - 1 >= 0) {
            sum -= scratch[i - radius - 1];
        }
        values[static_cast<std::ptrdiff_t>(i) * stride] = sum * norm;
    }
}

void Rasteriser::DrawBlurred(const SpriteShape& shape, const TexelBox& box) {
    const int w = box.x1 - box.x0 + 1;
    const int h = box.y1 - box.y0 + 1;
    std::vector<float> layer(static_cast<std::size_t>(w) * h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            std::uint16_t m = mask_[Index(x + box.x0, y + box.y0)];
            layer[static_cast<std::size_t>(y) * w + x] =
                static_cast<float>(std::popcount(m)) / (kSamples * kSamples);
        }
    }
    const int radius = std::max(1, static_cast<int>(std::lround(shape.blur * tpu_ / 3.0f)));
    std::vector<float> scratch;
    for (int pass = 0; pass < 3; ++pass) {
        for (int y = 0; y < h; ++y) {
            BoxPass(&layer[static_cast<std::size_t>(y) * w], w, 1, radius, scratch);
        }
        for (int x = 0; x < w; ++x) {
            BoxPass(&layer[x], h, w, radius, scratch);
        }
    }
    const float peak = *std::max_element(layer.begin(), layer.end());
    if (peak <= 0.0f) {
        return;
    }
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            float v = layer[static_cast<std::size_t>(y) * w + x] / peak;
            if (v > 1e-3f) {
                Blend(x + box.x0, y + box.y0, shape.ColorAt(TexelCentre(x + box.x0, y + box.y0)),
                      v);
            }
        }
    }
}

std::uint32_t Pack(float a, float r, float g, float b) {
    auto byte = [](float v) {
        return static_cast<std::uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
    };
    return byte(a) << 24 | byte(r) << 16 | byte(g) << 8 | byte(b);
}

void Rasteriser::Finish(int top, int bottom, SpriteImage& out) {
    auto outIndex = [&](int x, int y) {
        return static_cast<std::size_t>(y) * (last_ - first_) + x - first_;
    };
    for (int y = top; y < bottom; ++y) {
        for (int x = first_; x < last_; ++x) {
            const Premultiplied& p = image_[Index(x, y)];
            const float a = static_cast<float>(p.a);
            out.pixels[outIndex(x, y)] =
                Shows(p.a) ? Pack(a / Premultiplied::kOne, p.r / a, p.g / a, p.b / a) : 0u;
        }
    }
    // Transparent texels borrow the colour of their visible neighbours (the premultiplied sum
    // over the neighbours' alpha is their alpha-weighted mean colour).
    for (int y = top; y < bottom; ++y) {
        for (int x = first_; x < last_; ++x) {
            if (Shows(image_[Index(x, y)].a)) {
                continue;
            }
            float r = 0.0f, g = 0.0f, b = 0.0f, weight = 0.0f;
            for (int ny = std::max(bandTop_, y - 1); ny <= std::min(bandBottom_ - 1, y + 1); ++ny) {
                for (int nx = std::max(bandLeft_, x - 1); nx <= std::min(bandRight_ - 1, x + 1);
                     ++nx) {
                    const Premultiplied& p = image_[Index(nx, ny)];
                    if (Shows(p.a)) {
                        r += p.r;
                        g += p.g;
                        b += p.b;
                        weight += p.a;
                    }
                }
            }
            if (weight > 0.0f) {
                out.pixels[outIndex(x, y)] = Pack(0.0f, r / weight, g / weight, b / weight);
            }
        }
    }
}

}  // namespace

SpriteImage RasteriseSprite(const Sprite& sprite, float texelsPerUnit, int maxSide,
                            std::optional<SpriteSpan> part) {
    Rasteriser rasteriser(sprite, texelsPerUnit, maxSide);
    const bool blurred = std::any_of(sprite.Shapes().begin(), sprite.Shapes().end(),
                                     [](const SpriteShape& shape) { return shape.blur > 0.0f; });
    const auto [first, count] =
        part && !blurred ? rasteriser.ColumnsOf(*part) : std::pair{0, rasteriser.Width()};
    return rasteriser.Paint(sprite, !blurred, first, count);
}

}  // namespace engine
