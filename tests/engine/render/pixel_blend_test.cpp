// Our blend of a sprite's texels over the target against SDL's own blitter, pixel for pixel:
// alone, and as sprite batches copy sprites texel for pixel and stretched.

#include "engine/render/pixel_blend.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "engine/log/log.h"
#include "engine/render/sprite_batch.h"
#include "engine/render/sprite_canvas.h"
#include "engine/render/sprite_textures.h"

namespace {

// Holds the engine's software blending to SDL's results by drawing the same input both ways and
// requiring equal pixels, with no tolerance. The first two tests call the blending functions
// directly, on a block of texels and on triangles. The other two go through sprite batches, each
// drawing into a Target that bundles a surface, its renderer and its sprite textures. The last one
// compares the engine with itself, on a narrow and a wide target. SDL renderers may queue their
// work, so each is flushed before its surface is read.
TEST(PixelBlendTest, BlendsAsSdlBlitsForEveryKindOfTexel) {
    // Odd widths leave a tail after the pixels done four at a time; rows have padding.
    constexpr int kWidth = 37, kHeight = 9, kPitch = 40;
    // A fixed seed gives the same texels in every run, so a failure can be repeated.
    std::mt19937 random(7);
    std::vector<std::uint32_t> source(kPitch * kHeight), target(kPitch * kHeight);
    for (std::size_t i = 0; i < source.size(); ++i) {
        // Fully clear, fully opaque and their nearest neighbours each come up about one time in
        // five; purely random alphas would hit each of them only once in 256.
        const std::uint32_t alphas[] = {0, 255, 1, 254,
                                        static_cast<std::uint32_t>(random() & 0xFF)};
        const std::uint32_t alpha = alphas[random() % 5];
        source[i] = alpha << 24 | static_cast<std::uint32_t>(random() & 0xFFFFFF);
        // The target's alpha is random too, so the alpha left behind is compared as well as the
        // colours.
        target[i] = static_cast<std::uint32_t>(random());
    }
    // SDL blends straight into this copy: a surface made from existing pixels uses the caller's
    // memory and doesn't free it, so both vectors must outlive their surfaces.
    std::vector<std::uint32_t> expected = target;
    SDL_Surface* from = SDL_CreateRGBSurfaceWithFormatFrom(source.data(), kWidth, kHeight, 32,
                                                           kPitch * 4, SDL_PIXELFORMAT_ARGB8888);
    SDL_Surface* to = SDL_CreateRGBSurfaceWithFormatFrom(expected.data(), kWidth, kHeight, 32,
                                                         kPitch * 4, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_TRUE(from && to) << SDL_GetError();
    // A blit takes its blend mode from the source surface, so setting it on the target would have
    // no effect here.
    SDL_SetSurfaceBlendMode(from, SDL_BLENDMODE_BLEND);
    ASSERT_EQ(SDL_BlitSurface(from, nullptr, to, nullptr), 0) << SDL_GetError();
    SDL_FreeSurface(from);
    SDL_FreeSurface(to);

    // The target as it was before our blend, to show that columns 37 to 39 of each row stay as
    // they were.
    const std::vector<std::uint32_t> padding(target.begin(), target.end());
    engine::BlendOver({source.data(), kPitch * 4}, {target.data(), kPitch * 4}, kWidth, kHeight);
    for (int y = 0; y < kHeight; ++y) {
        // Runs over the whole pitch, not just the width, to take in the three padding pixels that
        // end each row.
        for (int x = 0; x < kPitch; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * kPitch + x;
            // Outside the width nothing is touched.
            const std::uint32_t want = x < kWidth ? expected[i] : padding[i];
            ASSERT_EQ(target[i], want)
                << "at " << x << ", " << y << ": texel " << std::hex << source[i];
        }
    }
}

TEST(PixelBlendTest, TrianglesCoverAndBlendThePixelsSdlDoes) {
    // Both windings, corners outside the target, thin ones, a clip rectangle; one colour, or
    // one a corner.
    constexpr int kSize = 120;
    std::mt19937 random(3);
    // Corners range from -20 to 140 on a target of 120, so many triangles cross its edges.
    std::uniform_int_distribution<int> place(-20, kSize + 20), byte(0, 255);
    SDL_Surface* sdl =
        SDL_CreateRGBSurfaceWithFormat(0, kSize, kSize, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Surface* own =
        SDL_CreateRGBSurfaceWithFormat(0, kSize, kSize, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(sdl);
    ASSERT_TRUE(sdl && own && renderer) << SDL_GetError();
    // Geometry without a texture uses the renderer's draw blend mode, which by default overwrites
    // instead of blending.
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    const SDL_Rect clip{10, 15, 90, 80};
    SDL_RenderSetClipRect(renderer, &clip);
    auto color = [&](bool opaque) {
        return SDL_Color{static_cast<Uint8>(byte(random)), static_cast<Uint8>(byte(random)),
                         static_cast<Uint8>(byte(random)),
                         static_cast<Uint8>(opaque ? 255 : byte(random))};
    };
    for (int triangle = 0; triangle < 400; ++triangle) {
        // Odd triangles get a colour for each corner. Multiples of 10 are even, so the opaque ones
        // always have a single colour.
        const bool mixed = triangle % 2 == 1;
        const SDL_Color one = color(triangle % 10 == 0);
        engine::PixelPoint corners[3];
        SDL_Vertex vertices[3];
        std::uint32_t argb[3];
        for (int i = 0; i < 3; ++i) {
            // Whole numbers this small convert to float exactly, so both sides get the very same
            // corners.
            corners[i] = {place(random), place(random)};
            const SDL_Color c = mixed ? color(false) : one;
            vertices[i] = {
                {static_cast<float>(corners[i].x), static_cast<float>(corners[i].y)}, c, {0, 0}};
            argb[i] = engine::Argb(c.r, c.g, c.b, c.a);
        }
        SDL_RenderGeometry(renderer, nullptr, vertices, 3, nullptr, 0);
        // SDL's clip is a position and a size, ours takes two corners: {10, 15, 90, 80} becomes
        // {10, 15, 100, 95}. Triangles pile up on both surfaces, so later ones blend over what
        // earlier ones left.
        engine::BlendTriangle({static_cast<std::uint32_t*>(own->pixels), own->pitch},
                              {clip.x, clip.y, clip.x + clip.w, clip.y + clip.h}, corners, argb);
    }
    SDL_RenderFlush(renderer);
    for (int y = 0; y < kSize; ++y) {
        // The pitch counts bytes, so the row is found through a byte pointer before it is read as
        // pixels.
        const auto* a = reinterpret_cast<const std::uint32_t*>(
            static_cast<const unsigned char*>(own->pixels) + y * own->pitch);
        const auto* b = reinterpret_cast<const std::uint32_t*>(
            static_cast<const unsigned char*>(sdl->pixels) + y * sdl->pitch);
        for (int x = 0; x < kSize; ++x) {
            // Stops at the first difference instead of reporting up to 14,400 of them.
            ASSERT_EQ(a[x], b[x]) << "at " << x << ", " << y;
        }
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(sdl);
    SDL_FreeSurface(own);
}

/// A software target with a pattern beneath the sprites.
struct Target {
    explicit Target(int width = 200, bool waitForExact = false)
        : surface(SDL_CreateRGBSurfaceWithFormat(0, width, 200, 32, SDL_PIXELFORMAT_ARGB8888)),
          renderer(SDL_CreateSoftwareRenderer(surface)),
          textures(renderer, log, waitForExact) {
        Clear();
    }
    ~Target() {
        // The renderer draws into the surface, so it has to go first.
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
    void Clear() {
        // The strip is 100 pixels wide whatever the target's width, so the first 200 columns of a
        // narrow and a wide target start out alike. It is painted second, over the full fill.
        SDL_Rect half{0, 0, 100, 200};
        SDL_FillRect(surface, nullptr, 0xFF2080C0);
        SDL_FillRect(surface, &half, 0xFFC04020);
    }
    SDL_Surface* surface;
    SDL_Renderer* renderer;
    engine::Log log;
    // Declared last because members are initialised in this order and the textures are given the
    // renderer and the log.
    engine::SpriteTextures textures;
};

TEST(PixelBlendTest, BatchesBlendCopiesAndStretchedCopiesAsSdlDoes) {
    using engine::Color;
    const auto sprite =
        engine::SpriteCanvas()
            .FillCircle({0, 0}, 1.0f,
                        engine::Paint(engine::LinearGradient{
                            {0, -1}, {0, 1}, Color{1, 1, 0, 0.2f}, Color{0, 1, 1, 1}}))
            .Build();
    Target own, sdl;
    engine::SoftwarePixels pixels{own.surface, {}};
    // 40 pixels a unit, then 7 % larger: the texture made at first is stretched until the
    // larger one is made (which this test never takes in).
    for (const float scale : {40.0f, 43.0f}) {
        // The vertical axis is negated because pixel rows grow downwards while world y grows
        // upwards. At 40 the circle covers pixels 60 to 140, at 43 about 57 to 143.
        const engine::PixelTransform toPixels{{100, 100}, {scale, 0}, {0, -scale}};
        const SDL_FRect view{0, 0, 200, 200};
        // The pixels argument is the only difference between the two batches. Neither target is
        // cleared between the scales, so the second sprite is blended over the first on both.
        engine::SpriteBatch(own.renderer, &pixels, own.textures, view)
            .AddSprite(sprite, toPixels, {});
        engine::SpriteBatch(sdl.renderer, nullptr, sdl.textures, view)
            .AddSprite(sprite, toPixels, {});
        SDL_RenderFlush(own.renderer);
        SDL_RenderFlush(sdl.renderer);
        for (int y = 0; y < 200; ++y) {
            // Stepping by the width is enough, as rows of four-byte pixels need no padding in an
            // SDL surface.
            const auto* a = static_cast<const std::uint32_t*>(own.surface->pixels) + y * 200;
            const auto* b = static_cast<const std::uint32_t*>(sdl.surface->pixels) + y * 200;
            for (int x = 0; x < 200; ++x) {
                ASSERT_EQ(a[x], b[x]) << "at " << x << ", " << y << " drawn at " << scale;
            }
        }
    }
}

TEST(PixelBlendTest, ASpriteFarWiderThanTheViewIsDrawnFromPartsAsIfWhole) {
    using engine::Color;
    // 600 pixels wide: three views of the narrow target, but not of the wide one, which holds
    // it whole. Both make what they draw at once.
    const auto sprite =
        engine::SpriteCanvas()
            .FillRect({-7.5f, -1.0f}, {7.5f, 0.0f},
                      engine::Paint(engine::LinearGradient{
                          {-7.5f, 0}, {7.5f, 0}, Color{1, 0.5f, 0, 1}, Color{0, 0.3f, 1, 0.7f}}))
            .FillCircle({-4.0f, 0.5f}, 1.0f, Color::Hex(0x30C060))
            .FillCircle({3.3f, 0.2f}, 1.2f, Color::Hex(0xFFFFFF, 0.5f))
            .Build();
    Target narrow(200, true), wide(800, true);
    engine::SoftwarePixels narrowPixels{narrow.surface, {}}, widePixels{wide.surface, {}};
    // The view passes along the sprite and back, past where each part ends.
    for (const float x : {300.0f, 100.0f, -60.0f, -230.0f, -410.0f, -100.0f, 250.0f}) {
        // The half pixel puts the rectangle's top and bottom edges in the middle of a row, where
        // they only partly cover it.
        const engine::PixelTransform toPixels{{x, 100.5f}, {40.0f, 0}, {0, -40.0f}};
        for (Target* target : {&narrow, &wide}) {
            target->Clear();
            target->textures.TakeFinished();
            // Each view spans its whole target, which is why only the wide one can show the sprite
            // in one piece.
            const SDL_FRect view{0, 0, static_cast<float>(target->surface->w), 200};
            engine::SpriteBatch(target->renderer, target == &narrow ? &narrowPixels : &widePixels,
                                target->textures, view)
                .AddSprite(sprite, toPixels, {});
            SDL_RenderFlush(target->renderer);
        }
        for (int y = 0; y < 200; ++y) {
            const auto* a = static_cast<const std::uint32_t*>(narrow.surface->pixels) + y * 200;
            // Rows are 800 pixels apart here but 200 in the narrow target; only the 200 columns
            // both have are compared.
            const auto* b = static_cast<const std::uint32_t*>(wide.surface->pixels) + y * 800;
            for (int px = 0; px < 200; ++px) {
                ASSERT_EQ(a[px], b[px]) << "at " << px << ", " << y << " with the sprite at " << x;
            }
        }
    }
    const engine::SpritesRasterised parts = narrow.textures.Rasterised();
    const engine::SpritesRasterised whole = wide.textures.Rasterised();
    ASSERT_EQ(whole.sprites, 1);
    EXPECT_GT(parts.sprites, 1);
    // Parts must save work on average: were the whole 60,000 texels, three parts would have to
    // stay below 135,000 together. Multiplying before dividing keeps the rounding small.
    EXPECT_LT(parts.texels, whole.texels * parts.sprites * 3 / 4);
    // The same bound for the average part, 45,000 in that example.
    EXPECT_LT(parts.texels / parts.sprites, whole.texels * 3 / 4);
}

}  // namespace
