// Road bodies laid end to end, drawn by the off-screen software renderer: the joint between two
// pieces must not show, wherever it falls between pixels, at rest (copied texel for pixel) or
// while the camera zooms (stretched).

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "content/chunk_art.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "tests/engine/render/png_image.h"
#include "tests/support/test_engine.h"

namespace {

using engine::Vec2;

// The camera shows 5 units above and below the origin: 96 pixels a unit, the origin at pixel
// (270, 480).
constexpr float kPixelsPerUnit = 96.0f;
// A piece 220.8 pixels long, so that its two ends fall at different places between pixels.
constexpr float kLength = 2.3f;

class RoadFillTest : public testing::Test {
protected:
    RoadFillTest()
        : render_(engine_->AddSystem(engine::RenderSystem::Offscreen(
              *engine_, 540, 960, engine::RenderSystem::OffscreenFrames::All))),
          camera_(engine_.World().CreateObject("camera").AddComponent<engine::Camera>()) {
        camera_.SetBackground(engine::Color::Hex(0x40C0FF));
    }

    engine::SceneObject& AddPiece(float x) {
        auto& piece = engine_.World().CreateObject("fill");
        piece.GetTransform().SetPosition({x, 0.0f});
        piece.AddComponent<engine::SpriteRenderer>(fill_);
        return piece;
    }
    test::PngImage Shot() {
        const auto frame = engine_->GetTime().FrameCount();
        auto file = dir_.Path() / ("frame" + std::to_string(frame) + ".png");
        render_.RequestScreenshot(file, frame);
        engine_.Frames(1);
        return test::PngImage(file);
    }
    /// Every pixel within three of column `joint` on rows from just under the road level into
    /// the fade looks like the body four pixels away on either side.
    static void ExpectNoSeam(const test::PngImage& image, float joint, float pixelsPerUnit) {
        for (float depth : {0.05f, 1.0f, 3.0f, 4.8f}) {
            const int y = 480 + static_cast<int>(depth * pixelsPerUnit);
            EXPECT_EQ(image.SeamAt(static_cast<int>(joint), y, 3, 3), "");
        }
    }

    test::TempDir dir_;
    test::TestEngine engine_;
    engine::RenderSystem& render_;
    engine::Camera& camera_;
    const std::shared_ptr<const engine::Sprite> fill_ =
        content::art::RoadFill({{0.0f, 0.0f}, {kLength / 2.0f, 0.0f}, {kLength, 0.0f}});
};

TEST_F(RoadFillTest, PiecesMeetWithoutASeamAtRestAndWhileZooming) {
    // Where the joint falls between pixels, in pixels.
    for (float phase : {0.0f, 0.13f, 0.29f, 0.41f, 0.5f, 0.57f, 0.73f, 0.9f}) {
        SCOPED_TRACE("phase " + std::to_string(phase));
        const float start = -kLength + phase / kPixelsPerUnit;
        engine::SceneObject& left = AddPiece(start);
        engine::SceneObject& right = AddPiece(start + kLength);
        camera_.SetSize(5.0f);
        Shot();
        Shot();  // at rest: the textures were made for this size
        ExpectNoSeam(Shot(), 270.0f + phase, kPixelsPerUnit);
        // A little larger: drawn stretched until the zoom stands still.
        camera_.SetSize(5.0f / 1.037f);
        const float zoomed = kPixelsPerUnit * 1.037f;
        ExpectNoSeam(Shot(), 270.0f + (start + kLength) * zoomed, zoomed);
        engine_.World().Destroy(left);
        engine_.World().Destroy(right);
    }
}

}  // namespace
