// Real frames in a window (under Xvfb in the test run): a vector sprite and Chinese text drawn
// through the window's renderer, checked in screenshots, and the letterbox following a resize.

#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstddef>
#include <cstdlib>
#include <memory>
#include <optional>
#include <vector>

#include "engine/platform/sdl_window.h"
#include "engine/platform/system_paths.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "engine/render/sprite_canvas.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/world.h"
#include "tests/engine/render/png_image.h"
#include "tests/support/test_engine.h"

#if defined(__SANITIZE_ADDRESS__)
// SDL's video start-up connects to D-Bus, whose library keeps its allocations until a shutdown
// that SDL 2.26 never calls.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n";
}
#endif

namespace {

using engine::Color;
using test::Rgb;

constexpr const char* kText = "摩托翻转";
const Color kSky = Color::Hex(0x1E90FF);
const Color kMagenta = Color::Hex(0xFF00C8);
const SDL_Color kTextColor{255, 240, 0, 255};

/// Draws a line of text at a pixel position in its own pass, as the UI's text does.
class TextPass {
public:
    TextPass() {
        if (TTF_Init() != 0) {
            throw std::runtime_error(std::string("TTF_Init: ") + TTF_GetError());
        }
        font_ = TTF_OpenFontIndex(engine::UiFontFile().c_str(), 64, 0);
    }
    ~TextPass() {
        if (font_) {
            TTF_CloseFont(font_);
        }
        TTF_Quit();
    }
    TTF_Font* Font() const { return font_; }
    /// The text's opaque pixels, as SDL_ttf renders them.
    int InkPixels() const { return inkPixels_; }
    const SDL_Rect& Placed() const { return placed_; }

    void Draw(const engine::RenderContext& context) {
        SDL_Surface* text = TTF_RenderUTF8_Blended(font_, kText, kTextColor);
        ASSERT_NE(text, nullptr) << TTF_GetError();
        SDL_Surface* argb = SDL_ConvertSurfaceFormat(text, SDL_PIXELFORMAT_ARGB8888, 0);
        inkPixels_ = 0;
        for (int y = 0; y < argb->h; ++y) {
            auto* row = reinterpret_cast<const Uint32*>(static_cast<Uint8*>(argb->pixels) +
                                                        std::ptrdiff_t{y} * argb->pitch);
            for (int x = 0; x < argb->w; ++x) {
                inkPixels_ += (row[x] >> 24) > 200;
            }
        }
        SDL_FreeSurface(argb);
        // Centred in the upper quarter of the canvas.
        engine::Vec2 at = context.box.ToPixels({540.0f, 1500.0f});
        placed_ = {static_cast<int>(at.x) - text->w / 2, static_cast<int>(at.y) - text->h / 2,
                   text->w, text->h};
        SDL_Texture* texture = SDL_CreateTextureFromSurface(context.renderer, text);
        SDL_RenderCopy(context.renderer, texture, nullptr, &placed_);
        SDL_DestroyTexture(texture);
        SDL_FreeSurface(text);
    }

private:
    TTF_Font* font_ = nullptr;
    int inkPixels_ = 0;
    SDL_Rect placed_{};
};

class WindowTest : public testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) {
            GTEST_SKIP() << "no X display (DISPLAY is unset); the test script runs this test "
                            "under xvfb-run";
        }
#if defined(__SANITIZE_ADDRESS__)
        // Mesa's GL drivers leak when SDL unloads them, which the sanitised build's leak checker
        // reports; that build draws the window with SDL's software renderer instead, the
        // release build with the window's usual accelerated one.
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
#endif
        engine::SdlWindow::Options options;
        options.width = 540;
        options.height = 960;
        options.title = "render window test";
        options.vsync = false;
        window_.emplace(options);
        engine_ = std::make_unique<test::TestEngine>();
        render_ = &(*engine_)->AddSystem(engine::RenderSystem::ForWindow(**engine_, *window_));
        auto& camera = engine_->World().CreateObject("camera").AddComponent<engine::Camera>();
        camera.SetBackground(kSky);
        // A glowing disc with a white core, 2 units across, below the centre.
        auto disc = engine::SpriteCanvas()
                        .FillCircle({0, 0}, 1.0f, Paint(kMagenta).WithGlow(0.4f, kMagenta))
                        .FillCircle({0, 0}, 0.3f, Color{})
                        .Build();
        auto& object = engine_->World().CreateObject("disc");
        object.GetTransform().SetPosition({0.0f, -2.0f});
        object.AddComponent<engine::SpriteRenderer>(disc);
        render_->AddPass(engine::RenderSystem::kUiPass,
                         [this](const engine::RenderContext& c) { text_.Draw(c); });
    }
    void TearDown() override {
        // The window closes first, as at the end of a window run: the render system and its
        // textures outlive the renderer they were made for.
        window_.reset();
        engine_.reset();
    }

    /// Runs one window frame and returns its screenshot.
    test::PngImage Frame() {
        const auto file = dir_.Path() / "window.png";
        render_->RequestScreenshot(file, (*engine_)->GetTime().FrameCount());
        engine_->Frame(window_->NextFrame());
        window_->Present();
        return test::PngImage(file);
    }

    using Paint = engine::Paint;
    test::TempDir dir_;
    std::optional<engine::SdlWindow> window_;
    std::unique_ptr<test::TestEngine> engine_;
    engine::RenderSystem* render_ = nullptr;
    TextPass text_;
};

TEST_F(WindowTest, DrawsVectorSpritesAndChineseText) {
    ASSERT_NE(text_.Font(), nullptr)
        << "cannot open " << engine::UiFontFile() << ": " << TTF_GetError();
    for (const char* c = kText; *c;) {
        Uint32 codepoint = 0;
        int length = (*c & 0xF0) == 0xE0 ? 3 : 1;
        codepoint = length == 3 ? ((c[0] & 0x0F) << 12) | ((c[1] & 0x3F) << 6) | (c[2] & 0x3F)
                                : static_cast<Uint32>(*c);
        EXPECT_TRUE(TTF_GlyphIsProvided32(text_.Font(), codepoint))
            << "U+" << std::hex << codepoint;
        c += length;
    }
    test::PngImage image = Frame();
    ASSERT_EQ(image.Width(), window_->Box().windowWidth);
    const engine::Letterbox& box = window_->Box();
    auto pixel = [&](engine::Vec2 world) {
        // The camera shows 5 units above and below the centre of the canvas.
        engine::Vec2 p = box.ToPixels({540.0f + world.x * 192.0f, 960.0f + world.y * 192.0f});
        return image.At(static_cast<int>(p.x), static_cast<int>(p.y));
    };
    EXPECT_LE(pixel({0.0f, -2.0f}).DistanceTo(Rgb{255, 255, 255}), 2) << pixel({0, -2});
    EXPECT_LE(pixel({0.6f, -2.0f}).DistanceTo(Rgb::Of(kMagenta)), 2) << pixel({0.6f, -2});
    Rgb glow = pixel({1.1f, -2.0f});
    EXPECT_GT(glow.r, Rgb::Of(kSky).r + 30) << glow;  // the glow tints the sky
    EXPECT_LE(pixel({3.0f, 3.0f}).DistanceTo(Rgb::Of(kSky)), 2);

    // The text's pixels are there, in its colour, about as many as SDL_ttf rendered.
    const SDL_Rect& r = text_.Placed();
    int ink = 0;
    for (int y = r.y; y < r.y + r.h; ++y) {
        for (int x = r.x; x < r.x + r.w; ++x) {
            ink += image.At(x, y).DistanceTo({kTextColor.r, kTextColor.g, kTextColor.b}) <= 40;
        }
    }
    EXPECT_GT(text_.InkPixels(), 1000);
    EXPECT_NEAR(ink, text_.InkPixels(), text_.InkPixels() * 0.1);
}

TEST_F(WindowTest, PiecesCutWhereTheyMeetLeaveNoSeam) {
    // Two fading bands, each reaching past its cut, meet at x = `joint` between pixels (96
    // pixels a unit in the window); the graphics card must cover each pixel there once.
    constexpr float kLength = 2.1f;
    const engine::LinearGradient fade{
        {0, 1.2f}, {0, 0}, Color::Hex(0xE0E0E0), Color::Hex(0x202020, 0.3f)};
    auto band = engine::SpriteCanvas()
                    .FillRect({-0.5f, 0.0f}, {kLength + 0.5f, 1.2f}, Paint(fade))
                    .CutAcross(0.0f, kLength)
                    .Build();
    const engine::Letterbox& box = window_->Box();
    for (float joint : {0.0f, 0.3f / 96.0f, 0.5f / 96.0f, 0.8f / 96.0f}) {
        SCOPED_TRACE(joint * 96.0f);
        std::vector<engine::SceneObject*> pieces;
        for (float x : {joint - kLength, joint}) {
            auto& piece = engine_->World().CreateObject("band");
            piece.GetTransform().SetPosition({x, 0.0f});
            piece.AddComponent<engine::SpriteRenderer>(band);
            pieces.push_back(&piece);
        }
        Frame();
        test::PngImage image = Frame();
        for (float y : {0.1f, 0.6f, 1.1f}) {
            engine::Vec2 p = box.ToPixels({540.0f + joint * 192.0f, 960.0f + y * 192.0f});
            EXPECT_EQ(image.SeamAt(static_cast<int>(p.x), static_cast<int>(p.y), 3, 3), "");
        }
        for (engine::SceneObject* piece : pieces) {
            engine_->World().Destroy(*piece);
        }
    }
}

TEST_F(WindowTest, TheLetterboxFollowsAResize) {
    SDL_SetWindowSize(window_->Window(), 800, 600);
    for (int i = 0; i < 50 && window_->Box().windowWidth != 800; ++i) {
        engine_->Frame(window_->NextFrame());
        window_->Present();
        SDL_Delay(10);
    }
    ASSERT_EQ(window_->Box().windowWidth, 800) << "the window did not take the new size";
    test::PngImage image = Frame();
    EXPECT_EQ(image.At(20, 300), (Rgb{0, 0, 0}));
    EXPECT_EQ(image.At(780, 300), (Rgb{0, 0, 0}));
    EXPECT_LE(image.At(400, 100).DistanceTo(Rgb::Of(kSky)), 2);
}

}  // namespace
