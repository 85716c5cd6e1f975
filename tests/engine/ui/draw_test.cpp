/*
 * Renders UI elements off-screen and compares single pixels, or the whole picture, with what
 * should be there. The fixture adds a render system whose GUI pass ends by copying the target into
 * a shared pixel buffer. A test builds elements, runs at least one frame to fill that buffer, and
 * then looks up points given in canvas units. Most expectations are relative to the background,
 * read from a corner that the tests leave empty. The text tests are skipped where the UI font file
 * does not exist.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstddef>
#include <filesystem>

#include "engine/render/render_system.h"
#include "engine/render/sprite_canvas.h"
#include "engine/ui/panel_group.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/text.h"
#include "tests/engine/ui/ui_fixture.h"

namespace {

using engine::Color;
using engine::Vec2;

/// Draws the UI off-screen at half the reference size and reads the pixels back after the UI
/// pass, so one canvas unit is half a pixel (pixel y counts down from the top). Nothing is drawn
/// near the top left corner.
class DrawTest : public test::UiTest {
protected:
    DrawTest() {
        auto& render = engine_->AddSystem(engine::RenderSystem::Offscreen(
            *engine_, 540, 960, engine::RenderSystem::OffscreenFrames::All));
        // The callback runs in every GUI pass, so the buffer holds the latest frame and is empty
        // until one has run.
        render.AddPass(engine::RenderSystem::kGuiPass, [this](const engine::RenderContext& ctx) {
            pixels_.assign(std::size_t{540} * 960, 0);
            // The format puts alpha in the top byte, which is what lets pixels be compared with
            // constants such as 0xFFFF0000. The last argument is the length of a row in bytes,
            // four for each pixel.
            SDL_RenderReadPixels(ctx.renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels_.data(),
                                 540 * 4);
        });
    }
    engine::Image& Box(const std::string& name, Vec2 centre, Vec2 size, Color color,
                       engine::SceneObject* parent = nullptr) {
        auto& image = Element(name, centre, size, parent).AddComponent<engine::Image>();
        image.SetColor(color);
        return image;
    }
    /// The pixel at a canvas point given from the canvas centre.
    std::uint32_t At(Vec2 fromCentre) const {
        Vec2 p = test::UiTest::At(fromCentre);
        // Canvas y counts up and pixel rows count down, hence the flip before halving. The point
        // {0, 600} is (540, 1560) on the canvas, which gives column 270 and row (1920 - 1560) / 2
        // = 180.
        return pixels_.at(static_cast<int>((1920 - p.y) / 2) * 540 + static_cast<int>(p.x / 2));
    }
    /// What is beneath the UI (the world pass fills the target), read in the top left corner.
    std::uint32_t Background() const { return pixels_.at(0); }
    std::vector<std::uint32_t> pixels_;
};

constexpr std::uint32_t kRed = 0xFFFF0000;
constexpr std::uint32_t kGreen = 0xFF00FF00;

TEST_F(DrawTest, ImagesDrawInOrderWithTheirGroupsFillsAndClips) {
    Box("Back", {0, 600}, {300, 300}, Color::Hex(0xFF0000));
    // Front spans x from -50 to 250 and Back from -150 to 150, so x = 50 lies in both and shows
    // which one is on top, while x = -100 is in Back alone.
    Box("Front", {100, 600}, {300, 300}, Color::Hex(0x00FF00));
    // The bar spans -200 to 200 and fills from the left, so at 0.5 it ends at 0.
    Box("Bar", {0, 200}, {400, 100}, Color::Hex(0xFF0000)).SetFillAmount(0.5f);
    engine::SceneObject& hidden = Element("Hidden", {0, -200}, {300, 300});
    hidden.AddComponent<engine::PanelGroup>().SetAlpha(0.0f);
    Box("InHidden", {0, 0}, {300, 300}, Color::Hex(0xFF0000), &hidden);
    engine::SceneObject& view = Element("View", {0, -600}, {200, 200});
    view.AddComponent<engine::ScrollView>();
    // The image reaches 300 units to each side but its view only 100, so the point at x = 200 is
    // inside the image and outside the clip.
    Box("Wide", {0, 0}, {600, 100}, Color::Hex(0x00FF00), &view);
    engine_.Frames(1);
    ASSERT_FALSE(pixels_.empty());

    EXPECT_EQ(At({-100, 600}), kRed);
    EXPECT_EQ(At({50, 600}), kGreen) << "later siblings draw on top";
    EXPECT_EQ(At({-150, 200}), kRed);
    EXPECT_EQ(At({150, 200}), Background()) << "the bar is half filled";
    EXPECT_EQ(At({0, -200}), Background()) << "a group at alpha 0 hides its children";
    EXPECT_EQ(At({50, -600}), kGreen);
    EXPECT_EQ(At({200, -600}), Background()) << "clipped to the scroll view";
    EXPECT_EQ(At({400, 400}), Background());
}

TEST_F(DrawTest, TheFocusRingShowsAfterAKeyAndGoesWithAPointerPress) {
    MakeButton("Play", {0, 0}, {300, 150});
    // Each call runs a whole frame, so the press and the release arrive in separate frames.
    auto key = [&](engine::InputEvent::Type type) {
        engine::FrameInput input;
        input.events.push_back({type, {}, 0, engine::Key::Tab});
        engine_.Frame(input);
    };
    // Above the button's top edge, in the middle of the ring's width.
    const Vec2 ring{0,
                    75 + engine::FocusNavigator::kRingGap + engine::FocusNavigator::kRingWidth / 2};
    engine_.Frames(1);
    EXPECT_EQ(At(ring), Background());
    key(engine::InputEvent::Type::KeyDown);
    key(engine::InputEvent::Type::KeyUp);
    EXPECT_NE(At(ring), Background());
    // Halfway between the button's edge and the ring, the background must still show through.
    EXPECT_EQ(At({0, 75 + engine::FocusNavigator::kRingGap / 2}), Background())
        << "a gap between the button and its ring";
    // The press lands well away from the button, so the ring goes because a pointer was used and
    // not because the button was hit.
    Tap({400, -600});
    EXPECT_EQ(At(ring), Background());
    EXPECT_EQ(events_.Focus().RingedObject(), nullptr);
}

TEST_F(DrawTest, SpritesStretchOverTheirRectangleAndButtonsTintThem) {
    engine::SpriteCanvas canvas;
    canvas.FillRect({0, 0}, {10, 10}, {Color::Hex(0xFFFFFF)});
    engine::Image& image = Box("Sprite", {0, 0}, {400, 400}, Color::Hex(0xFF0000));
    image.SetSprite(canvas.Build());
    // A button that cannot be used tints the image on its own object, which adds a second tint to
    // the image's red.
    image.Object().AddComponent<engine::Button>().SetInteractable(false);
    engine_.Frames(1);
    // White tinted red, and by the disabled tint at half alpha, over the background.
    auto channel = [](std::uint32_t pixel, int shift) {
        return static_cast<int>((pixel >> shift) & 0xFF);
    };
    std::uint32_t tinted = At({0, 0});
    // Red is 255 * 0.78 * 0.5, about 99, plus half of the background. The red tint removes green
    // and blue from the white sprite, so those channels keep only the background's half.
    EXPECT_NEAR(channel(tinted, 16), 0xFF * 0.78 * 0.5 + channel(Background(), 16) * 0.5, 3);
    EXPECT_NEAR(channel(tinted, 8), channel(Background(), 8) * 0.5, 3);
    EXPECT_NEAR(channel(tinted, 0), channel(Background(), 0) * 0.5, 3);
    // The sprite is 10 units wide and the rectangle 400. A point 10 units inside the corner is
    // covered and one 10 units past the edge is not, so the sprite is stretched right up to the
    // edges.
    EXPECT_NE(At({190, 190}), Background());
    EXPECT_EQ(At({210, 0}), Background());
}

TEST_F(DrawTest, AnUntintedSpriteKeepsToItsFillAndItsScrollViewsClip) {
    // Of the rectangles' shapes, so that they are copied texel for pixel.
    auto white = [](Vec2 size) {
        return engine::SpriteCanvas().FillRect({0, 0}, size, {Color::Hex(0xFFFFFF)}).Build();
    };
    engine::Image& half = Box("Half", {0, 0}, {400, 200}, Color::Hex(0xFFFFFF));
    // 20 by 10 has the same 2:1 shape as the 400 by 200 rectangle, and 60 by 10 below matches 600
    // by 100.
    half.SetSprite(white({20, 10}));
    half.SetFillAmount(0.5f);
    engine::SceneObject& view = Element("View", {0, -400}, {200, 200});
    view.AddComponent<engine::ScrollView>();
    Box("Wide", {0, 0}, {600, 100}, Color::Hex(0xFFFFFF), &view).SetSprite(white({60, 10}));
    engine_.Frames(1);
    EXPECT_EQ(At({-150, 0}), 0xFFFFFFFF);
    EXPECT_EQ(At({150, 0}), Background()) << "the sprite is half filled";
    EXPECT_EQ(At({50, -400}), 0xFFFFFFFF);
    EXPECT_EQ(At({200, -400}), Background()) << "clipped to the scroll view";
}

TEST_F(DrawTest, TextDrawsInsideItsRectangle) {
    if (!std::filesystem::exists(engine::UiFontFile())) {
        GTEST_SKIP() << "no UI font";
    }
    auto& text = Element("Label", {0, 0}, {600, 200}).AddComponent<engine::Text>();
    text.SetText("隐私政策 Privacy");
    text.SetFontSize(80);
    text.SetAlignment(engine::TextAlign::Center);
    text.SetVerticalAlignment(engine::TextVerticalAlign::Middle);
    engine_.Frames(1);
    int lit = 0;
    int outside = 0;
    for (int y = 0; y < 960; ++y) {
        for (int x = 0; x < 540; ++x) {
            // The rectangle of 600 by 200 units is 300 by 100 pixels around the centre (270, 480),
            // which gives columns 120 to 419 and rows 430 to 529.
            bool inside = x >= 120 && x < 420 && y >= 430 && y < 530;
            (inside ? lit : outside) += pixels_[y * 540 + x] != Background() ? 1 : 0;
        }
    }
    // A loose lower bound shows that glyphs were drawn without depending on their exact shapes.
    EXPECT_GT(lit, 500);
    EXPECT_EQ(outside, 0);

    text.SetAlpha(0.0f);
    engine_.Frames(1);
    // At alpha 0 not a single pixel of the target may differ from the background.
    EXPECT_EQ(std::count(pixels_.begin(), pixels_.end(), Background()), 540 * 960);
}

TEST_F(DrawTest, ALongTextShowsTheLinesInsideItsClip) {
    if (!std::filesystem::exists(engine::UiFontFile())) {
        GTEST_SKIP() << "no UI font";
    }
    engine::SceneObject& view = Element("View", {0, 0}, {600, 200});
    view.AddComponent<engine::ScrollView>();
    // 100 lines, the view showing some in the middle.
    auto& text = Element("Policy", {0, -1500}, {600, 4000}, &view).AddComponent<engine::Text>();
    std::string lines;
    for (int i = 0; i < 100; ++i) {
        lines += "第" + std::to_string(i) + "条\n";
    }
    text.SetText(lines);
    engine_.Frames(1);
    int lit = 0;
    int outside = 0;
    for (int y = 0; y < 960; ++y) {
        for (int x = 0; x < 540; ++x) {
            bool inside = x >= 120 && x < 420 && y >= 430 && y < 530;
            (inside ? lit : outside) += pixels_[y * 540 + x] != Background() ? 1 : 0;
        }
    }
    EXPECT_GT(lit, 500);
    EXPECT_EQ(outside, 0);
}

TEST_F(DrawTest, TextsInMoreSizesThanStayOpenDrawTheSameWhenMadeAgain) {
    if (!std::filesystem::exists(engine::UiFontFile())) {
        GTEST_SKIP() << "no UI font";
    }
    // One text a size, every size drawn in the same frame, so the font closes sizes it still
    // needs in that frame; made again later, every size is opened again.
    const int sizes = static_cast<int>(engine::FontLibrary::kOpenSizes) + 4;
    std::vector<engine::Text*> texts;
    for (int i = 0; i < sizes; ++i) {
        // The labels are 130 units apart and 120 high, so their rectangles do not overlap.
        auto& text = Element("Label" + std::to_string(i), {0, 800.0f - 130.0f * i}, {900, 120})
                         .AddComponent<engine::Text>();
        text.SetFontSize(40 + 6 * i);
        text.SetText("宝石 " + std::to_string(i));
        texts.push_back(&text);
    }
    engine_.Frames(1);
    // A copy is needed because each later frame overwrites the buffer.
    const std::vector<std::uint32_t> first = pixels_;
    engine::FontLibrary& fonts = engine_->GetSystem<engine::EventSystem>()->Fonts();
    const std::int64_t opened = fonts.Opened();
    for (engine::Text* text : texts) {
        // The texts are emptied and a frame is drawn without them, so that setting the same
        // strings again makes them anew.
        text->SetText("");
    }
    engine_.Frames(1);
    for (int i = 0; i < sizes; ++i) {
        texts[i]->SetText("宝石 " + std::to_string(i));
    }
    engine_.Frames(1);
    // The count of opened sizes must have grown. Otherwise the equal pictures below would say
    // nothing about sizes being reopened.
    EXPECT_GT(fonts.Opened(), opened) << "no size was opened again";
    EXPECT_EQ(pixels_, first);
}

}  // namespace
