// Square pictures of sprites (the window icon, icon files): the area asked for, cut and centred,
// and written as a PNG that reads back the same.

#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>

#include "engine/render/sprite_canvas.h"
#include "engine/render/sprite_picture.h"
#include "tests/engine/render/png_image.h"
#include "tests/support/test_engine.h"

namespace {

using engine::Color;
using engine::SpriteCanvas;

int Alpha(std::uint32_t p) {
    return static_cast<int>(p >> 24);
}

std::uint32_t At(const engine::SpriteImage& image, int x, int y) {
    return image.pixels.at(static_cast<std::size_t>(y) * image.width + x);
}

TEST(SpritePictureTest, TheAreaFillsThePictureAndWhatLiesOutsideIsCut) {
    // Red left of x = 0, blue right of it; a glow spills beyond the square.
    SpriteCanvas canvas;
    canvas.FillRect({-1, -1}, {0, 1}, engine::Paint(Color::Hex(0xFF0000)).WithGlow(0.5f, Color{}));
    canvas.FillRect({0, -1}, {1, 1}, Color::Hex(0x0000FF));
    auto sprite = canvas.Build();

    engine::SpriteImage whole = engine::DrawSpritePicture(*sprite, {{-1, -1}, {1, 1}}, 32);
    ASSERT_EQ(whole.width, 32);
    ASSERT_EQ(whole.height, 32);
    EXPECT_EQ(At(whole, 0, 0), 0xFFFF0000u);
    EXPECT_EQ(At(whole, 15, 16), 0xFFFF0000u);
    EXPECT_EQ(At(whole, 16, 16), 0xFF0000FFu);
    EXPECT_EQ(At(whole, 31, 31), 0xFF0000FFu);

    // A tall area, the right half, is centred in a square 2 units wide (16 pixels a unit): the
    // square reaches half a unit into the red and half a unit past the sprite.
    engine::SpriteImage half = engine::DrawSpritePicture(*sprite, {{0, -1}, {1, 1}}, 32);
    EXPECT_EQ(At(half, 7, 16), 0xFFFF0000u);
    EXPECT_EQ(At(half, 8, 16), 0xFF0000FFu);
    EXPECT_EQ(At(half, 23, 16), 0xFF0000FFu);
    EXPECT_EQ(Alpha(At(half, 31, 16)), 0);

    EXPECT_THROW(engine::DrawSpritePicture(*sprite, {{0, 0}, {0, 1}}, 32), std::invalid_argument);
    EXPECT_THROW(engine::DrawSpritePicture(*sprite, {{-1, -1}, {1, 1}}, 0), std::invalid_argument);
}

TEST(SpritePictureTest, APngReadsBackPixelForPixelAndAnUnwritableOneThrows) {
    auto sprite = SpriteCanvas().FillCircle({0, 0}, 1, Color::Hex(0x33CC66)).Build();
    engine::SpriteImage picture = engine::DrawSpritePicture(*sprite, {{-1, -1}, {1, 1}}, 24);
    test::TempDir dir;
    engine::WritePng(picture, dir.Path() / "icon.png");
    test::PngImage png(dir.Path() / "icon.png");
    ASSERT_EQ(png.Width(), 24);
    ASSERT_EQ(png.Height(), 24);
    EXPECT_EQ(png.Pixels(), picture.pixels);
    EXPECT_THROW(engine::WritePng(picture, dir.Path() / "absent" / "icon.png"), std::runtime_error);
}

}  // namespace
