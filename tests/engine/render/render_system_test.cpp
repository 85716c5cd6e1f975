// Frames drawn by the off-screen software renderer and read back from their PNG screenshots: the
// world pass (background, sprites in sorting order, lines, particles), the letterbox, passes and
// the screenshot requests themselves.

#include <gtest/gtest.h>

#include <SDL.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/render/camera.h"
#include "engine/render/line_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_system.h"
#include "engine/render/sprite_canvas.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/world.h"
#include "tests/engine/render/png_image.h"
#include "tests/support/test_engine.h"

namespace {

using engine::Color;
using engine::Vec2;
using test::Rgb;

const Color kSky = Color::Hex(0x40C0FF);
const Color kRed = Color::Hex(0xFF2020);
const Color kGreen = Color::Hex(0x20FF20);
const Color kBlue = Color::Hex(0x2020FF);

std::shared_ptr<const engine::Sprite> Square(Color color, float half = 1.0f) {
    return engine::SpriteCanvas().FillRect({-half, -half}, {half, half}, color).Build();
}

/// A 540 x 960 target (the canvas at half scale) with a camera at the origin showing 5 units
/// above and below: 96 pixels a world unit, the world origin at pixel (270, 480).
class OffscreenTest : public testing::Test {
protected:
    void SetUp() override { Start(540, 960); }

    void Start(int width, int height, std::uint64_t seed = 1,
               engine::RenderSystem::OffscreenFrames frames =
                   engine::RenderSystem::OffscreenFrames::Screenshots) {
        engine_ = std::make_unique<test::TestEngine>(seed);
        render_ = &(*engine_)->AddSystem(
            engine::RenderSystem::Offscreen(**engine_, width, height, frames));
    }
    engine::World& World() { return engine_->World(); }
    engine::Engine& Engine() { return **engine_; }

    engine::Camera& AddCamera() {
        auto& camera = World().CreateObject("camera").AddComponent<engine::Camera>();
        camera.SetBackground(kSky);
        return camera;
    }
    engine::SpriteRenderer& AddSprite(std::shared_ptr<const engine::Sprite> sprite, Vec2 at) {
        auto& object = World().CreateObject("sprite");
        object.GetTransform().SetPosition(at);
        return object.AddComponent<engine::SpriteRenderer>(std::move(sprite));
    }
    /// Runs one frame and returns its screenshot.
    test::PngImage Shot() {
        auto file =
            dir_.Path() / ("frame" + std::to_string(Engine().GetTime().FrameCount()) + ".png");
        render_->RequestScreenshot(file, Engine().GetTime().FrameCount());
        engine_->Frames(1);
        return test::PngImage(file);
    }
    static void ExpectColor(const test::PngImage& image, int x, int y, Rgb expected,
                            int tolerance = 2) {
        EXPECT_LE(image.At(x, y).DistanceTo(expected), tolerance)
            << "at " << x << ", " << y << ": " << image.At(x, y) << ", expected " << expected;
    }

    test::TempDir dir_;
    std::unique_ptr<test::TestEngine> engine_;
    engine::RenderSystem* render_ = nullptr;
};

TEST_F(OffscreenTest, DrawsASpriteWhereTheCameraSeesIt) {
    AddCamera();
    // A 2 x 2 square centred at (1, 0): pixels 270 to 462 across, 384 to 576 down.
    AddSprite(Square(kRed), {1.0f, 0.0f});
    test::PngImage image = Shot();
    ASSERT_EQ(image.Width(), 540);
    ASSERT_EQ(image.Height(), 960);
    ExpectColor(image, 366, 480, Rgb::Of(kRed));
    ExpectColor(image, 275, 390, Rgb::Of(kRed));
    ExpectColor(image, 457, 570, Rgb::Of(kRed));
    ExpectColor(image, 265, 480, Rgb::Of(kSky));
    ExpectColor(image, 467, 480, Rgb::Of(kSky));
    ExpectColor(image, 366, 379, Rgb::Of(kSky));
    ExpectColor(image, 10, 10, Rgb::Of(kSky));
}

TEST_F(OffscreenTest, TintRotationAndFlipApplyToTheSprite) {
    AddCamera();
    // Left half red, right half blue, 2 units wide and 1 high.
    auto halves = engine::SpriteCanvas()
                      .FillRect({-1.0f, -0.5f}, {0.0f, 0.5f}, kRed)
                      .FillRect({0.0f, -0.5f}, {1.0f, 0.5f}, kBlue)
                      .Build();
    auto& plain = AddSprite(halves, {0.0f, 3.0f});
    auto& flipped = AddSprite(halves, {0.0f, 1.0f});
    flipped.SetFlipX(true);
    auto& turned = AddSprite(halves, {0.0f, -2.0f});
    turned.Object().GetTransform().SetRotation(90.0f);  // the red half points down
    auto& tinted = AddSprite(halves, {0.0f, -4.0f});
    tinted.SetColor(Color{1.0f, 1.0f, 1.0f, 0.5f});
    (void)plain;
    test::PngImage image = Shot();
    const int left = 270 - 48, right = 270 + 48;
    auto row = [](float worldY) { return static_cast<int>(480 - worldY * 96); };
    ExpectColor(image, left, row(3.0f), Rgb::Of(kRed));
    ExpectColor(image, right, row(3.0f), Rgb::Of(kBlue));
    ExpectColor(image, left, row(1.0f), Rgb::Of(kBlue));
    ExpectColor(image, right, row(1.0f), Rgb::Of(kRed));
    ExpectColor(image, 270, row(-2.0f - 0.5f), Rgb::Of(kRed));
    ExpectColor(image, 270, row(-2.0f + 0.5f), Rgb::Of(kBlue));
    ExpectColor(image, left, row(-4.0f), Rgb::Of(Lerp(kSky, kRed, 0.5f)), 4);
}

struct SortingCase {
    std::string name;
    int greenOrder;
    int blueOrder;
    bool greenFirst;  // created first
    Color onTop;
};

TEST_F(OffscreenTest, SortingOrderThenCreationOrderDecidesWhatIsOnTop) {
    const std::vector<SortingCase> cases = {
        {"higher order on top", 1, 0, true, kGreen},
        {"lower order below even when created later", 0, -5, true, kGreen},
        {"equal orders: the later one on top", 3, 3, true, kBlue},
        {"equal orders, other creation order", 3, 3, false, kGreen},
    };
    for (const SortingCase& c : cases) {
        Start(540, 960);
        AddCamera();
        auto add = [&](Color color, int order) {
            AddSprite(Square(color), {0.0f, 0.0f}).SetSortingOrder(order);
        };
        if (c.greenFirst) {
            add(kGreen, c.greenOrder);
            add(kBlue, c.blueOrder);
        } else {
            add(kBlue, c.blueOrder);
            add(kGreen, c.greenOrder);
        }
        test::PngImage image = Shot();
        EXPECT_LE(image.At(270, 480).DistanceTo(Rgb::Of(c.onTop)), 2) << c.name;
    }
}

TEST_F(OffscreenTest, DisabledInactiveAndMissingRenderersDrawNothing) {
    AddCamera();
    AddSprite(Square(kRed), {-3.0f, 0.0f}).SetEnabled(false);
    AddSprite(Square(kRed), {0.0f, 0.0f}).Object().SetActive(false);
    AddSprite(nullptr, {3.0f, 0.0f});
    test::PngImage image = Shot();
    for (int x : {270 - 3 * 96, 270, 270 + 3 * 96 - 1}) {
        ExpectColor(image, x, 480, Rgb::Of(kSky));
    }
}

TEST_F(OffscreenTest, WithoutACameraOnlyTheDefaultBackgroundIsDrawn) {
    AddSprite(Square(kRed), {0.0f, 0.0f});
    test::PngImage image = Shot();
    for (auto [x, y] : {std::pair{270, 480}, {0, 0}, {539, 959}}) {
        ExpectColor(image, x, y, Rgb::Of(engine::Camera::kDefaultBackground));
    }
}

TEST_F(OffscreenTest, BarsOutsideTheCanvasStayBlack) {
    // 800 x 600: the canvas is 337.5 pixels wide in the middle, 96 / 5 * 600 / 960 per unit.
    Start(800, 600);
    AddCamera();
    AddSprite(Square(kRed, 20.0f), {0.0f, 0.0f});  // larger than the view: clipped at the canvas
    test::PngImage image = Shot();
    ExpectColor(image, 400, 300, Rgb::Of(kRed));
    ExpectColor(image, 235, 300, Rgb::Of(kRed));
    ExpectColor(image, 227, 300, Rgb{0, 0, 0}, 0);
    ExpectColor(image, 573, 300, Rgb{0, 0, 0}, 0);
    ExpectColor(image, 5, 5, Rgb{0, 0, 0}, 0);
}

TEST_F(OffscreenTest, ASpriteReachingFarOutOfViewShowsTheRightPartOfIt) {
    AddCamera();
    // 24 units square, its quarters meeting at world (1, 1): pixel column 366, row 384. Only a
    // corner of it is inside the view, cut from a texture far larger than the view.
    auto quarters = engine::SpriteCanvas()
                        .FillRect({-12.0f, 0.0f}, {0.0f, 12.0f}, kRed)
                        .FillRect({0.0f, 0.0f}, {12.0f, 12.0f}, kBlue)
                        .FillRect({-12.0f, -12.0f}, {0.0f, 0.0f}, kGreen)
                        .FillRect({0.0f, -12.0f}, {12.0f, 0.0f}, kSky)
                        .Build();
    AddSprite(quarters, {1.0f, 1.0f});
    AddSprite(Square(kRed, 0.25f), {-30.0f, 0.0f});  // out of view: never drawn
    test::PngImage image = Shot();
    ExpectColor(image, 362, 380, Rgb::Of(kRed));
    ExpectColor(image, 370, 380, Rgb::Of(kBlue));
    ExpectColor(image, 362, 388, Rgb::Of(kGreen));
    ExpectColor(image, 370, 388, Rgb::Of(kSky));
    ExpectColor(image, 0, 0, Rgb::Of(kRed));
    ExpectColor(image, 539, 0, Rgb::Of(kBlue));
    ExpectColor(image, 0, 959, Rgb::Of(kGreen));
}

/// Stripes one pixel wide at 96 pixels a unit, red and blue in turn, `count` of them from the
/// origin to the right.
std::shared_ptr<const engine::Sprite> Stripes(int count) {
    engine::SpriteCanvas canvas;
    for (int i = 0; i < count; ++i) {
        const float x = static_cast<float>(i) / 96.0f;
        canvas.FillRect({x, 0.0f}, {x + 1.0f / 96.0f, 1.0f}, i % 2 ? kBlue : kRed);
    }
    return canvas.Build();
}

TEST_F(OffscreenTest, UprightSpritesAreCopiedTexelForPixelAtEverySize) {
    AddCamera();
    // Pixel stripes keep their pure colours only when the texture has exactly the density
    // they are drawn at: a texture stretched or shrunk by any factor mixes neighbours.
    auto& stripes = AddSprite(Stripes(40), {0.0f, 0.0f});
    test::PngImage image = Shot();
    for (int i = 0; i < 40; ++i) {
        ExpectColor(image, 270 + i, 470, Rgb::Of(i % 2 ? kBlue : kRed), 3);
    }
    // Drawn twice as large, it is made again: two pixels a stripe.
    stripes.Object().GetTransform().SetLocalScale({2.0f, 2.0f});
    image = Shot();
    for (int i = 0; i < 80; ++i) {
        ExpectColor(image, 270 + i, 470, Rgb::Of(i / 2 % 2 ? kBlue : kRed), 3);
    }
}

TEST_F(OffscreenTest, ASpriteDrawnEveryFrameStaysInViewWhileItsNewSizeIsMade) {
    using Frames = engine::RenderSystem::OffscreenFrames;
    engine_ = std::make_unique<test::TestEngine>();
    render_ = &Engine().AddSystem(engine::RenderSystem::Offscreen(Engine(), 540, 960, Frames::All));
    AddCamera();
    auto& square = AddSprite(Square(kRed, 0.5f), {0.0f, 0.0f});
    Shot();
    // Three times as large from one frame to the next: the old texture stands in, stretched,
    // until the worker has made the new one.
    square.Object().GetTransform().SetLocalScale({3.0f, 3.0f});
    test::PngImage image = Shot();
    ExpectColor(image, 270, 480, Rgb::Of(kRed));
    ExpectColor(image, 270 + 130, 480 + 130, Rgb::Of(kRed), 8);
    ExpectColor(image, 270 + 150, 480, Rgb::Of(kSky));
}

TEST_F(OffscreenTest, ASpriteThatKeepsZoomingIsStretchedAndMadeAgainOnceItStandsStill) {
    using Frames = engine::RenderSystem::OffscreenFrames;
    engine_ = std::make_unique<test::TestEngine>();
    render_ = &Engine().AddSystem(engine::RenderSystem::Offscreen(Engine(), 540, 960, Frames::All));
    AddCamera();
    auto& stripes = AddSprite(Stripes(40), {0.0f, 0.0f});
    engine::Transform& transform = stripes.Object().GetTransform();
    transform.SetLocalScale({1.9f, 1.9f});
    Shot();
    const std::int64_t made = render_->Rasterised().sprites;
    // A little larger every frame, as a camera zooms: the texture is stretched, nothing is made.
    for (int i = 1; i <= 20; ++i) {
        transform.SetLocalScale(Vec2{1.9f, 1.9f} + Vec2{0.005f, 0.005f} * static_cast<float>(i));
        engine_->Frames(1);
    }
    EXPECT_EQ(render_->Rasterised().sprites, made);
    // Standing still, it is made once more, at the size it is drawn at: two pixels a stripe.
    auto madeSince = [&] {
        for (int i = 0; i < 1000 && render_->Rasterised().sprites == made; ++i) {
            engine_->Frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        for (int i = 0; i < 20; ++i) {  // time for a second one, were it made twice
            engine_->Frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return render_->Rasterised().sprites - made;
    };
    EXPECT_EQ(madeSince(), 1);
    test::PngImage image = Shot();
    for (int i = 0; i < 80; ++i) {
        ExpectColor(image, 270 + i, 470, Rgb::Of(i / 2 % 2 ? kBlue : kRed), 3);
    }
}

TEST_F(OffscreenTest, ASpriteMadeAheadWhileTheViewDrawsItKeepsTheViewsTexture) {
    using Frames = engine::RenderSystem::OffscreenFrames;
    engine_ = std::make_unique<test::TestEngine>();
    render_ = &Engine().AddSystem(engine::RenderSystem::Offscreen(Engine(), 540, 960, Frames::All));
    AddCamera();
    // Far wider than the view, which shows its right end: a texture holds only that part. Made
    // ahead at the same density, it would want its left end in the same texture's place.
    auto halves = engine::SpriteCanvas()
                      .FillRect({-20.0f, -1.0f}, {0.0f, 1.0f}, kGreen)
                      .FillRect({0.0f, -1.0f}, {20.0f, 1.0f}, kRed)
                      .Build();
    AddSprite(halves, {-17.0f, 0.0f});
    auto frames = [&](int count, bool ahead) {
        for (int i = 0; i < count; ++i) {
            if (ahead) {
                render_->PrepareWorldSprites({halves}, 5.0f);
            }
            engine_->Frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    };
    frames(30, false);
    const std::int64_t made = render_->Rasterised().sprites;
    frames(30, true);
    EXPECT_EQ(render_->Rasterised().sprites, made) << "the two wanted parts took turns";
    ExpectColor(Shot(), 270, 480, Rgb::Of(kRed));
}

TEST_F(OffscreenTest, StretchedSpritesThatMeetLeaveNoGapBetweenThem) {
    // While the camera zooms, textures are stretched; each copy's edges must land where its
    // neighbour's begin, wherever the meeting point falls between pixels.
    using Frames = engine::RenderSystem::OffscreenFrames;
    engine_ = std::make_unique<test::TestEngine>();
    render_ = &Engine().AddSystem(engine::RenderSystem::Offscreen(Engine(), 540, 960, Frames::All));
    engine::Camera& camera = AddCamera();
    const auto square = Square(kRed);
    for (float seam : {0.0f, 0.13f, 0.29f, 0.41f, 0.57f, 0.73f}) {
        SCOPED_TRACE(seam);
        auto& left = AddSprite(square, {seam - 1.0f, 0.0f});
        auto& right = AddSprite(square, {seam + 1.0f, 0.0f});
        camera.SetSize(5.0f);
        Shot();
        camera.SetSize(5.0f * 1.037f);
        test::PngImage image = Shot();
        const float pixelsPerUnit = 96.0f / 1.037f;
        const int from = static_cast<int>(270 + (seam - 1.5f) * pixelsPerUnit);
        const int to = static_cast<int>(270 + (seam + 1.5f) * pixelsPerUnit);
        for (int x = from; x <= to; ++x) {
            ExpectColor(image, x, 480, Rgb::Of(kRed), 8);
        }
        World().Destroy(left.Object());
        World().Destroy(right.Object());
    }
}

TEST_F(OffscreenTest, AWideSpriteFillsTheViewInEveryFrameWhileTheCameraZoomsOut) {
    // A road piece far wider than the view: its textures hold only the part near the view.
    // However fast the camera draws back, in no frame may sky show where the piece lies,
    // whether the view grows at once or a little more every frame.
    using Frames = engine::RenderSystem::OffscreenFrames;
    struct Zoom {
        std::string name;
        float factor;  // the camera's size grows by this each frame
        int frames;
    };
    const std::vector<Zoom> zooms = {
        {"three times as far at once", 3.0f, 1},
        {"a quarter further each frame", 1.25f, 8},
        {"a twentieth further each frame", 1.05f, 30},
    };
    const auto piece =
        engine::SpriteCanvas().FillRect({-60.0f, -1.0f}, {60.0f, 0.0f}, kRed).Build();
    for (const Zoom& zoom : zooms) {
        SCOPED_TRACE(zoom.name);
        engine_ = std::make_unique<test::TestEngine>();
        render_ =
            &Engine().AddSystem(engine::RenderSystem::Offscreen(Engine(), 540, 960, Frames::All));
        engine::Camera& camera = AddCamera();
        AddSprite(piece, {0.0f, 0.0f});
        // Settled: what the worker makes after the first frame has come in.
        for (int i = 0; i < 200; ++i) {
            engine_->Frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        float size = 5.0f;
        for (int i = 0; i < zoom.frames; ++i) {
            size *= zoom.factor;
            camera.SetSize(size);
            test::PngImage image = Shot();
            // The piece's top edge lies at the middle row; just below it, across the view.
            for (int x : {0, 60, 270, 480, 539}) {
                ExpectColor(image, x, 484, Rgb::Of(kRed), 40);
            }
            ExpectColor(image, 270, 470, Rgb::Of(kSky));
        }
    }
}

TEST_F(OffscreenTest, BackgroundGradientRunsFromTopToBottom) {
    AddCamera().SetBackgroundGradient(kRed, kBlue);
    test::PngImage image = Shot();
    ExpectColor(image, 100, 0, Rgb::Of(kRed), 3);
    ExpectColor(image, 100, 959, Rgb::Of(kBlue), 3);
    ExpectColor(image, 100, 480, Rgb::Of(Lerp(kRed, kBlue, 0.5f)), 4);
}

TEST_F(OffscreenTest, EachFrameRepaintsTheBarsAndAChangedGradient) {
    // The bars are not cleared before a frame and the gradient is kept from frame to frame:
    // what an earlier frame left there, or an earlier gradient, must not show.
    Start(800, 600, 1, engine::RenderSystem::OffscreenFrames::All);
    auto& camera = AddCamera();
    camera.SetBackgroundGradient(kRed, kBlue);
    bool spill = true;
    render_->AddPass(engine::RenderSystem::kUiPass, [&spill](const engine::RenderContext& c) {
        if (spill) {
            SDL_SetRenderDrawColor(c.renderer, 0, 255, 0, 255);
            SDL_RenderFillRect(c.renderer, nullptr);
        }
    });
    engine_->Frames(1);
    spill = false;
    camera.SetBackgroundGradient(kBlue, kGreen);
    test::PngImage image = Shot();
    ExpectColor(image, 5, 5, Rgb{0, 0, 0}, 0);
    ExpectColor(image, 795, 595, Rgb{0, 0, 0}, 0);
    ExpectColor(image, 400, 0, Rgb::Of(kBlue), 3);
    ExpectColor(image, 400, 599, Rgb::Of(kGreen), 3);
    ExpectColor(image, 400, 300, Rgb::Of(Lerp(kBlue, kGreen, 0.5f)), 4);
}

TEST_F(OffscreenTest, LinesHaveASolidCoreAndAFadingGlow) {
    AddCamera();
    // Along y = 1 in world space, 0.5 wide with a glow of 0.5 beyond each edge.
    auto& object = World().CreateObject("road");
    auto& line = object.AddComponent<engine::LineRenderer>(
        std::vector<Vec2>{{-4, 1}, {0, 1.0f}, {4, 1}}, 0.5f);
    line.SetColor(kGreen);
    line.SetGlowWidth(0.5f);
    line.SetGlowStrength(0.8f);
    // The same line in the object's space, moved down by 3.
    auto& local = World().CreateObject("local");
    local.GetTransform().SetPosition({0.0f, -3.0f});
    auto& localLine =
        local.AddComponent<engine::LineRenderer>(std::vector<Vec2>{{-4, 1}, {4, 1}}, 0.5f);
    localLine.SetWorldSpace(false);
    localLine.SetColor(kRed);
    localLine.SetGlowWidth(0.0f);
    // A see-through one is blended, core and glow (sloping, as SDL blends all upright rectangles).
    auto& faint = World().CreateObject("faint").AddComponent<engine::LineRenderer>(
        std::vector<Vec2>{{-4, -4.25f}, {4, -3.25f}}, 0.5f);
    faint.SetColor(kBlue.WithAlpha(0.5f));
    test::PngImage image = Shot();
    ExpectColor(image, 270, 480 + 360, Rgb::Of(Lerp(kSky, kBlue, 0.5f)), 4);
    const int y = 480 - 96;
    ExpectColor(image, 200, y, Rgb::Of(kGreen));
    ExpectColor(image, 200, y + 20, Rgb::Of(kGreen));  // inside the 24-pixel half width
    Rgb glowNear = image.At(200, y + 30), glowFar = image.At(200, y + 65);
    EXPECT_GT(glowNear.g - glowNear.b, glowFar.g - glowFar.b) << glowNear << " " << glowFar;
    EXPECT_GT(glowFar.g, Rgb::Of(kSky).g);
    ExpectColor(image, 200, y + 80, Rgb::Of(kSky));
    ExpectColor(image, 200, 480 + 2 * 96, Rgb::Of(kRed));
    ExpectColor(image, 200, 480 + 2 * 96 + 30, Rgb::Of(kSky));
}

TEST_F(OffscreenTest, ParticlesInWorldSpaceStayBehindAMovingEmitter) {
    AddCamera();
    engine::ParticleSettings still;
    still.minSpeed = still.maxSpeed = 0.0f;
    still.lifetime = 10.0f;
    still.startSize = still.endSize = 0.8f;
    still.startColor = still.endColor = kRed;
    still.sprite = Square(Color{}, 0.5f);
    auto& worldObject = World().CreateObject("world");
    worldObject.GetTransform().SetPosition({-2.0f, 0.0f});
    auto& worldParticles = worldObject.AddComponent<engine::ParticleSystem>(still);
    still.worldSpace = false;
    still.startColor = still.endColor = kBlue;
    auto& localObject = World().CreateObject("local");
    localObject.GetTransform().SetPosition({2.0f, 0.0f});
    auto& localParticles = localObject.AddComponent<engine::ParticleSystem>(still);
    worldParticles.Emit(1);
    localParticles.Emit(1);
    engine_->Frames(1);
    worldObject.GetTransform().SetPosition({-2.0f, 3.0f});
    localObject.GetTransform().SetPosition({2.0f, 3.0f});
    test::PngImage image = Shot();
    ExpectColor(image, 270 - 192, 480, Rgb::Of(kRed));
    ExpectColor(image, 270 - 192, 480 - 288, Rgb::Of(kSky));
    ExpectColor(image, 270 + 192, 480, Rgb::Of(kSky));
    ExpectColor(image, 270 + 192, 480 - 288, Rgb::Of(kBlue));
}

TEST_F(OffscreenTest, TheSameSeedDrawsTheSameParticles) {
    auto render = [&](std::uint64_t seed) {
        Start(540, 960, seed);
        AddCamera();
        engine::ParticleSettings s;
        s.burst = 200;
        s.minSpeed = 1.0f;
        s.maxSpeed = 4.0f;
        s.lifetime = 3.0f;
        s.gravity = 0.2f;
        s.startColor = kRed;
        s.endColor = kBlue.WithAlpha(0.3f);
        World().CreateObject("burst").AddComponent<engine::ParticleSystem>(s).Play();
        engine_->Frames(20);
        return Shot().Pixels();
    };
    auto first = render(42);
    EXPECT_EQ(first, render(42));
    EXPECT_NE(first, render(43));
}

TEST_F(OffscreenTest, PassesRunInOrderAroundTheWorld) {
    AddCamera();
    AddSprite(Square(kGreen), {0.0f, 0.0f});
    std::vector<std::string> calls;
    auto fill = [&](const std::string& name, Color color, SDL_Rect rect) {
        return [&calls, name, color, rect](const engine::RenderContext& context) {
            calls.push_back(name);
            SDL_Color c = {static_cast<Uint8>(color.r * 255), static_cast<Uint8>(color.g * 255),
                           static_cast<Uint8>(color.b * 255), 255};
            SDL_SetRenderDrawColor(context.renderer, c.r, c.g, c.b, c.a);
            SDL_RenderFillRect(context.renderer, &rect);
        };
    };
    const SDL_Rect middle{250, 460, 40, 40};
    render_->AddPass(engine::RenderSystem::kUiPass, fill("ui", kRed, middle));
    render_->AddPass(engine::RenderSystem::kUiPass, fill("ui later", kBlue, {250, 460, 20, 40}));
    render_->AddPass(engine::RenderSystem::kWorldPass - 1,
                     fill("before world", kRed, {0, 0, 50, 50}));
    render_->AddPass(engine::RenderSystem::kWorldPass + 1, [&](const engine::RenderContext& c) {
        calls.push_back("sprite pass");
        // A UI image: the sprite stretched over a pixel rectangle.
        auto sprite = Square(kRed);
        render_->DrawSprite(sprite, engine::PixelTransform::Fit(sprite->Bounds(), 0, 900, 60, 60));
        // Added while drawing: runs from the next frame on.
        render_->AddPass(engine::RenderSystem::kGuiPass, fill("late", kBlue, {0, 0, 1, 1}));
        (void)c;
    });
    test::PngImage image = Shot();
    EXPECT_EQ(calls, (std::vector<std::string>{"before world", "sprite pass", "ui", "ui later"}));
    ExpectColor(image, 25, 25, Rgb::Of(kSky));  // the world's background covered it
    ExpectColor(image, 255, 480, Rgb::Of(kBlue));
    ExpectColor(image, 285, 480, Rgb::Of(kRed));
    ExpectColor(image, 270, 520, Rgb::Of(kGreen));
    ExpectColor(image, 30, 930, Rgb::Of(kRed));
    calls.clear();
    Shot();
    EXPECT_EQ(calls.back(), "late");
}

TEST_F(OffscreenTest, DrawsOnlyScreenshotFramesUnlessToldOtherwise) {
    int drawn = 0;
    auto count = [&drawn](const engine::RenderContext&) { ++drawn; };
    render_->AddPass(engine::RenderSystem::kUiPass, count);
    engine_->Frames(3);
    EXPECT_EQ(drawn, 0);
    Shot();
    EXPECT_EQ(drawn, 1);

    using Frames = engine::RenderSystem::OffscreenFrames;
    auto& everyFrame =
        Engine().AddSystem(engine::RenderSystem::Offscreen(Engine(), 54, 96, Frames::All));
    everyFrame.AddPass(engine::RenderSystem::kUiPass, count);
    engine_->Frames(3);
    EXPECT_EQ(drawn, 4);
}

TEST_F(OffscreenTest, ScreenshotIsTakenOfTheRequestedFrame) {
    auto& camera = AddCamera();
    struct Painter : engine::Behaviour {
        engine::Camera* camera = nullptr;
        void Update() override {
            float shade = static_cast<float>(GetEngine().GetTime().FrameCount() - 1) / 10.0f;
            camera->SetBackground(Color{shade, 0.0f, 0.0f});
        }
    };
    World().CreateObject("painter").AddComponent<Painter>().camera = &camera;
    test::LogCapture log(Engine().GetLog());
    render_->RequestScreenshot(dir_.Path() / "nested" / "frame3.png", 3);
    render_->RequestScreenshot(dir_.Path() / "frame1.png", 1);
    engine_->Frames(5);
    ExpectColor(test::PngImage(dir_.Path() / "frame1.png"), 0, 0, Rgb{26, 0, 0}, 1);
    ExpectColor(test::PngImage(dir_.Path() / "nested" / "frame3.png"), 0, 0, Rgb{77, 0, 0}, 1);
    EXPECT_TRUE(log.Contains("screenshot of frame 3 written to"));

    render_->RequestScreenshot(dir_.Path() / "past.png", 2);
    const auto blocked = dir_.Path() / "file";
    // A plain file where a folder is needed.
    std::filesystem::copy_file(dir_.Path() / "frame1.png", blocked);
    render_->RequestScreenshot(blocked / "shot.png", 5);
    engine_->Frames(1);
    EXPECT_TRUE(log.Contains("frame 2 was drawn before it was asked for"));
    EXPECT_TRUE(log.Contains("cannot write the screenshot of frame 5 to " +
                             (blocked / "shot.png").string()));
    EXPECT_FALSE(std::filesystem::exists(dir_.Path() / "past.png"));
}

TEST(NullRenderTest, DrawsNothingAndRefusesScreenshots) {
    test::TestEngine engine;
    auto& render = engine->AddSystem(engine::RenderSystem::Null(*engine));
    test::LogCapture log(engine->GetLog());
    bool called = false;
    render.AddPass(engine::RenderSystem::kUiPass,
                   [&](const engine::RenderContext&) { called = true; });
    engine.World().CreateObject("sprite").AddComponent<engine::SpriteRenderer>(Square(kRed));
    engine.World().CreateObject("camera").AddComponent<engine::Camera>();
    render.RequestScreenshot("never.png", 0);
    engine.Frames(2);
    EXPECT_FALSE(render.Drawing());
    EXPECT_FALSE(called);
    EXPECT_TRUE(log.Contains("no screenshot of frame 0 to never.png"));
    EXPECT_FALSE(std::filesystem::exists("never.png"));
}

TEST(OffscreenSizeTest, RejectsASizeThatIsNotPositive) {
    test::TestEngine engine;
    EXPECT_THROW(engine::RenderSystem::Offscreen(*engine, 0, 960), std::invalid_argument);
    EXPECT_THROW(engine::RenderSystem::Offscreen(*engine, 540, -1), std::invalid_argument);
}

}  // namespace
