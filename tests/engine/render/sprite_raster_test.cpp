// Rasterising sprites: coverage, shapes that paint once, gradients, glows, the image frame and
// parts of an image.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

#include "engine/render/sprite_canvas.h"
#include "engine/render/sprite_raster.h"

namespace {

using engine::Color;
using engine::SpriteCanvas;
using engine::SpriteImage;

// Texels are 0xAARRGGBB values, so alpha is the top byte, and the shift leaves a number from 0 to
// 255.
int Alpha(std::uint32_t p) {
    return static_cast<int>(p >> 24);
}
int Red(std::uint32_t p) {
    return static_cast<int>((p >> 16) & 0xFF);
}
int Green(std::uint32_t p) {
    return static_cast<int>((p >> 8) & 0xFF);
}
int Blue(std::uint32_t p) {
    return static_cast<int>(p & 0xFF);
}

// Rows are stored one after another from the top, so y counts down the image. An index past the
// end throws, but an x past the width reads the next row. The stride is width, which fits only an
// image holding its full set of columns; parts are indexed by their own column count instead.
std::uint32_t At(const SpriteImage& image, int x, int y) {
    return image.pixels.at(static_cast<std::size_t>(y) * image.width + x);
}

TEST(SpriteRasterTest, ImageCoversTheBoundsWithAOneTexelBorder) {
    // 2 x 1 units at 10 texels a unit: 20 x 10 texels inside a transparent border.
    auto sprite =
        SpriteCanvas().FillRect({-1.0f, 0.0f}, {1.0f, 1.0f}, Color::Hex(0xFF0000)).Build();
    SpriteImage image = engine::RasteriseSprite(*sprite, 10.0f);
    ASSERT_EQ(image.width, 22);
    ASSERT_EQ(image.height, 12);
    EXPECT_NEAR(image.frame.min.x, -1.1f, 1e-5f);
    EXPECT_NEAR(image.frame.max.y, 1.1f, 1e-5f);
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            bool border = x == 0 || y == 0 || x == image.width - 1 || y == image.height - 1;
            EXPECT_EQ(Alpha(At(image, x, y)), border ? 0 : 255) << x << ", " << y;
        }
    }
    EXPECT_EQ(At(image, 5, 5), 0xFFFF0000u);
    // The transparent border carries the neighbouring colour, for filtered sampling.
    EXPECT_EQ(At(image, 0, 5), 0x00FF0000u);

    // Too large for the side limit: the density drops to fit.
    SpriteImage capped = engine::RasteriseSprite(*sprite, 1000.0f, 256);
    // At 1000 texels a unit the image would be about 2000 wide. The width is the longer side, so
    // it lands exactly on the limit, while the height only has to stay within it.
    EXPECT_EQ(capped.width, 256);
    EXPECT_LE(capped.height, 256);
}

TEST(SpriteRasterTest, EveryRowOfATallSpriteIsPaintedWithItsBorderColours) {
    // Stripes one texel high with two empty rows between them, over some 200 rows: each row has
    // its coverage, and each empty row, stripe above or below it, takes the stripe's colour.
    SpriteCanvas canvas;
    constexpr int kStripes = 71;
    for (int k = 0; k < kStripes; ++k) {
        const float y = 0.3f * static_cast<float>(k);
        canvas.FillRect({0.0f, y}, {2.0f, y + 0.1f}, Color::Hex(0xFF0000));
    }
    SpriteImage image = engine::RasteriseSprite(*canvas.Build(), 10.0f);
    // Stripes start 0.3 units, or three texels, apart. The 70 steps between the 71 stripes take
    // 210 rows, the last stripe adds one and the border two, which makes 213.
    ASSERT_EQ(image.height, 3 * (kStripes - 1) + 3);
    for (int y = 1; y < image.height - 1; ++y) {
        // Row 0 is border, so the stripes fall on rows 1, 4, 7 and so on up to 211. The pattern is
        // the same read from the top or the bottom, so the flipped y axis does not matter here.
        const bool stripe = (y - 1) % 3 == 0;
        for (int x = 1; x < image.width - 1; ++x) {
            ASSERT_EQ(At(image, x, y), stripe ? 0xFFFF0000u : 0x00FF0000u) << x << ", " << y;
        }
    }
}

// Half of 255 is 127.5, which rounds to the 128 expected where the edge halves a texel.
TEST(SpriteRasterTest, EdgesGetPartialCoverage) {
    // The upper rectangle's left edge runs through the middle of texel column 1 ([0, 0.1]).
    auto sprite = SpriteCanvas()
                      .FillRect({0.0f, 0.0f}, {1.0f, 0.5f}, Color::Hex(0x00FF00))
                      .FillRect({0.05f, 0.5f}, {1.0f, 1.0f}, Color::Hex(0x00FF00))
                      .Build();
    SpriteImage image = engine::RasteriseSprite(*sprite, 10.0f);
    // The top of the frame is y = 1.1. Row 3 therefore covers y from 0.7 to 0.8, in the upper
    // rectangle, and row 8 covers 0.2 to 0.3, in the lower one.
    const int upper = 3, lower = 8;
    EXPECT_EQ(Alpha(At(image, 1, upper)), 128);
    EXPECT_EQ(Green(At(image, 1, upper)), 255);  // straight alpha: the colour stays pure
    EXPECT_EQ(Red(At(image, 1, upper)), 0);
    EXPECT_EQ(Alpha(At(image, 2, upper)), 255);
    EXPECT_EQ(Alpha(At(image, 1, lower)), 255);
}

// One coat at alpha 0.5 gives 128. A second coat over the same texel would give 0.75, about 191,
// so the exact comparison catches any overlap that is painted twice.
TEST(SpriteRasterTest, AShapePaintsOnceWhereItsTrianglesMeetOrOverlap) {
    // Half-transparent: seams or doubled overlaps would show as other alphas.
    const Color translucent = Color::Hex(0x0000FF, 0.5f);
    auto concave = SpriteCanvas()
                       .FillPolygon({{0, 0}, {3, 0}, {3, 1}, {1, 1}, {1, 3}, {0, 3}}, translucent)
                       .StrokePolyline({{4, 0}, {5, 2}, {6, 0}, {7, 2}}, 0.8f, translucent)
                       .Build();
    SpriteImage image = engine::RasteriseSprite(*concave, 8.0f);
    // Turns sprite units into a texel, flipping y because sprites count it upwards and images
    // downwards. The factor 8 must match the density passed to RasteriseSprite.
    auto texelOf = [&](float x, float y) {
        return At(image, static_cast<int>((x - image.frame.min.x) * 8.0f),
                  static_cast<int>((image.frame.max.y - y) * 8.0f));
    };
    // The points cover both arms of the L and the spot beside its inner corner, then the two bends
    // of the stroke and the middle of one of its segments. Corners and bends are where triangles
    // are most likely to meet or overlap.
    for (auto [x, y] : {std::pair{0.5f, 0.5f},
                        {2.5f, 0.5f},
                        {0.5f, 2.5f},
                        {0.9f, 0.9f},
                        {1.5f, 0.3f},
                        {5.0f, 1.95f},
                        {6.0f, 0.05f},
                        {4.5f, 1.0f}}) {
        EXPECT_EQ(Alpha(texelOf(x, y)), 128) << x << ", " << y;
        EXPECT_EQ(Blue(texelOf(x, y)), 255) << x << ", " << y;
    }
    // This point lies in the notch of the L, so filling the outline as if it were convex would
    // show up here.
    EXPECT_EQ(Alpha(texelOf(2.0f, 2.0f)), 0);
}

TEST(SpriteRasterTest, GradientsRunAlongTheirAxis) {
    engine::Paint paint(
        engine::LinearGradient{{0, 0}, {4, 0}, Color::Hex(0xFF0000), Color::Hex(0x0000FF)});
    auto sprite = SpriteCanvas().FillRect({-1.0f, 0.0f}, {5.0f, 1.0f}, paint).Build();
    SpriteImage image = engine::RasteriseSprite(*sprite, 10.0f);
    // The frame starts at -1.1, one border texel left of the rectangle, so adding 1.1 gives the
    // distance from column 0.
    auto texel = [&](float x) { return At(image, static_cast<int>((x + 1.1f) * 10.0f), 5); };
    EXPECT_EQ(texel(-0.5f), 0xFFFF0000u);  // clamped before the start
    EXPECT_EQ(texel(4.5f), 0xFF0000FFu);   // and after the end
    // A texel next to the midpoint has its centre 0.05 units away from it. On a gradient 4 units
    // long that shifts each channel by about 3 levels, which the tolerance of 4 allows.
    EXPECT_NEAR(Red(texel(2.0f)), 128, 4);
    EXPECT_NEAR(Blue(texel(2.0f)), 128, 4);
}

TEST(SpriteRasterTest, GlowIsBrightestAtItsAlphaAndFadesOverItsReach) {
    // A thin horizontal line with a glow reaching 1 unit; no crisp shape on top.
    engine::SpriteShape glow;
    // Two triangles make up the thin bar, 4 units by 0.1. The shape is filled in by hand, without
    // a canvas, so that the glow is the only thing drawn.
    glow.triangles = {{-2, -0.05f}, {2, -0.05f}, {2, 0.05f}, {-2, -0.05f}, {2, 0.05f}, {-2, 0.05f}};
    glow.color = Color::Hex(0xFFFF00, 0.8f);
    glow.blur = 1.0f;
    engine::Sprite sprite({glow});
    SpriteImage image = engine::RasteriseSprite(sprite, 20.0f);
    // The middle column is 2 units from either end of the line, twice the reach of the glow, so
    // the ends do not affect the profile measured here.
    const int x = image.width / 2;
    const int centreY = static_cast<int>((image.frame.max.y - 0.0f) * 20.0f);
    int peak = 0;
    for (int y = 0; y < image.height; ++y) {
        peak = std::max(peak, Alpha(At(image, x, y)));
    }
    // The peak is the colour's own alpha: 0.8 of 255 is 204.
    EXPECT_NEAR(peak, 204, 2);
    int previous = 255;
    // The samples lie 0, 5, 10 and 15 rows below the line, and each must be dimmer than the one
    // before yet still visible.
    for (float d : {0.0f, 0.25f, 0.5f, 0.75f}) {
        int a = Alpha(At(image, x, centreY + static_cast<int>(d * 20.0f)));
        EXPECT_LT(a, previous) << "at " << d;
        EXPECT_GT(a, 0) << "at " << d;
        previous = a;
    }
    // 21 rows are 1.05 units, just past the reach, where next to nothing may remain.
    EXPECT_LE(Alpha(At(image, x, centreY + 21)), 2);
    EXPECT_EQ(Red(At(image, x, centreY + 10)), 255);
    EXPECT_EQ(Blue(At(image, x, centreY + 10)), 0);
}

TEST(SpriteRasterTest, PartsHoldTheWholeImagesColumnsTexelForTexel) {
    // Taller than a band of rows, with a gradient, a curve and transparent texels between
    // shapes, whose border colours come from neighbours in the next column.
    engine::Paint paint(
        engine::LinearGradient{{-6, 0}, {6, 0}, Color::Hex(0xFF8000), Color::Hex(0x2040FF)});
    auto sprite = SpriteCanvas()
                      .FillRect({-6.0f, 0.0f}, {6.0f, 0.5f}, paint)
                      .FillCircle({1.0f, 2.0f}, 1.5f, Color::Hex(0x30C060, 0.6f))
                      .FillRect({2.8f, 0.6f}, {2.93f, 3.0f}, Color::Hex(0xFFFFFF))
                      .Build();
    const SpriteImage whole = engine::RasteriseSprite(*sprite, 30.0f);
    ASSERT_GT(whole.height, 64);
    // One requested span, with the first column and the number of columns expected for it.
    struct Case {
        float left, right;
        int first, columns;  // -1: not checked
    };
    // The spans cover the edge cases: one sticking out on the left is cut at column 0, one wider
    // than the image gives every column, and both a span of no width and one wholly past the right
    // edge still give a single column.
    for (const Case& c : {Case{-1.0f, 2.9f, -1, -1}, Case{-20.0f, -5.0f, 0, -1},
                          Case{5.5f, 20.0f, -1, -1}, Case{2.9f, 2.9f, -1, 1},
                          Case{-20.0f, 20.0f, 0, whole.width}, Case{30.0f, 40.0f, -1, 1}}) {
        const SpriteImage part =
            engine::RasteriseSprite(*sprite, 30.0f, 2048, engine::SpriteSpan{c.left, c.right});
        // A part keeps the size and frame of the whole image, so it can be placed the same way.
        // Only its pixels are fewer: columns times height, starting at firstColumn.
        ASSERT_EQ(part.width, whole.width);
        ASSERT_EQ(part.height, whole.height);
        EXPECT_EQ(part.frame.min.x, whole.frame.min.x);
        EXPECT_EQ(part.frame.max.x, whole.frame.max.x);
        ASSERT_EQ(part.pixels.size(), static_cast<std::size_t>(part.columns) * part.height);
        if (c.first >= 0) {
            EXPECT_EQ(part.firstColumn, c.first) << c.left;
        }
        if (c.columns >= 0) {
            EXPECT_EQ(part.columns, c.columns) << c.left;
        }
        // The columns take in the span, within the image.
        const float texel = (whole.frame.max.x - whole.frame.min.x) / whole.width;
        EXPECT_LE(whole.frame.min.x + part.firstColumn * texel,
                  std::max(c.left, whole.frame.min.x) + 1e-4f);
        // Span ends outside the image are clamped to the frame first. For the span from 30 to 40
        // this means that its single column has to be the last one.
        EXPECT_GE(whole.frame.min.x + (part.firstColumn + part.columns) * texel,
                  std::min(c.right, whole.frame.max.x) - 1e-4f);
        for (int y = 0; y < part.height; ++y) {
            for (int x = 0; x < part.columns; ++x) {
                // The part's rows are as long as its own columns, and its column x is column
                // firstColumn + x of the whole image.
                ASSERT_EQ(part.pixels[static_cast<std::size_t>(y) * part.columns + x],
                          At(whole, part.firstColumn + x, y))
                    << "column " << part.firstColumn + x << ", row " << y << " of " << c.left
                    << " to " << c.right;
            }
        }
    }
}

TEST(SpriteRasterTest, ABlurredSpriteIsPaintedWholeForAPart) {
    engine::SpriteShape glow;
    glow.triangles = {{-4, 0}, {4, 0}, {4, 0.2f}, {-4, 0}, {4, 0.2f}, {-4, 0.2f}};
    glow.color = Color::Hex(0xFFFF00);
    glow.blur = 1.0f;
    const engine::Sprite sprite({glow});
    const SpriteImage whole = engine::RasteriseSprite(sprite, 10.0f);
    // One unit is asked for out of a glow more than 8 units wide, yet the result has to start at
    // column 0 and match the whole image in every pixel.
    const SpriteImage part =
        engine::RasteriseSprite(sprite, 10.0f, 2048, engine::SpriteSpan{0.0f, 1.0f});
    EXPECT_EQ(part.firstColumn, 0);
    EXPECT_EQ(part.columns, whole.width);
    EXPECT_EQ(part.pixels, whole.pixels);
}

}  // namespace
