// Our blend of a sprite's texels over the target against SDL's own blitter, pixel for pixel.

#include "engine/render/pixel_blend.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

namespace {

TEST(PixelBlendTest, BlendsAsSdlBlitsForEveryKindOfTexel) {
    // Odd widths leave a tail after the pixels done four at a time; rows have padding.
    constexpr int kWidth = 37, kHeight = 9, kPitch = 40;
    std::mt19937 random(7);
    std::vector<std::uint32_t> source(kPitch * kHeight), target(kPitch * kHeight);
    for (std::size_t i = 0; i < source.size(); ++i) {
        const std::uint32_t alphas[] = {0, 255, 1, 254,
                                        static_cast<std::uint32_t>(random() & 0xFF)};
        const std::uint32_t alpha = alphas[random() % 5];
        source[i] = alpha << 24 | static_cast<std::uint32_t>(random() & 0xFFFFFF);
        target[i] = static_cast<std::uint32_t>(random());
    }
    std::vector<std::uint32_t> expected = target;
    SDL_Surface* from = SDL_CreateRGBSurfaceWithFormatFrom(source.data(), kWidth, kHeight, 32,
                                                           kPitch * 4, SDL_PIXELFORMAT_ARGB8888);
    SDL_Surface* to = SDL_CreateRGBSurfaceWithFormatFrom(expected.data(), kWidth, kHeight, 32,
                                                         kPitch * 4, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_TRUE(from && to) << SDL_GetError();
    SDL_SetSurfaceBlendMode(from, SDL_BLENDMODE_BLEND);
    ASSERT_EQ(SDL_BlitSurface(from, nullptr, to, nullptr), 0) << SDL_GetError();
    SDL_FreeSurface(from);
    SDL_FreeSurface(to);

    const std::vector<std::uint32_t> padding(target.begin(), target.end());
    engine::BlendOver({source.data(), kPitch * 4}, {target.data(), kPitch * 4}, kWidth, kHeight);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kPitch; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * kPitch + x;
            // Outside the width nothing is touched.
            const std::uint32_t want = x < kWidth ? expected[i] : padding[i];
            ASSERT_EQ(target[i], want)
                << "at " << x << ", " << y << ": texel " << std::hex << source[i];
        }
    }
}

}  // namespace
