// The camera's mapping from world units to the canvas and to target pixels, and which camera
// is the main one.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/render/camera.h"
#include "engine/scene/world.h"
#include "tests/support/test_engine.h"

namespace {

using engine::Vec2;

// `size` is half the height the camera shows, in world units, and `rotation` is in degrees. World
// y points up, pixel y down from the top: with size 5 at y = 5, the world's y = 10 lands on pixel
// row 0.
struct MappingCase {
    std::string name;
    Vec2 cameraAt;
    float rotation;
    float size;
    int targetWidth, targetHeight;
    Vec2 world;
    Vec2 pixel;
};

TEST(CameraTest, MapsWorldPointsToTargetPixels) {
    // 540 x 960 holds the canvas at half scale; 800 x 600 at 600 / 1920, with side bars of
    // (800 - 337.5) / 2 = 231.25 pixels.
    const std::vector<MappingCase> cases = {
        {"centre", {10, 5}, 0, 5, 540, 960, {10, 5}, {270, 480}},
        {"top edge", {10, 5}, 0, 5, 540, 960, {10, 10}, {270, 0}},
        {"right edge", {10, 5}, 0, 5, 540, 960, {10 + 5 * 1080.0f / 1920.0f, 5}, {540, 480}},
        {"zoomed out", {0, 0}, 0, 10, 540, 960, {0, -10}, {270, 960}},
        {"turned a quarter", {0, 0}, 90, 5, 540, 960, {1, 0}, {270, 480 + 96}},
        {"letterboxed", {0, 0}, 0, 5, 800, 600, {0, 5}, {400, 0}},
        {"letterboxed edge", {0, 0}, 0, 5, 800, 600, {-5 * 1080.0f / 1920.0f, 0}, {231.25f, 300}},
    };
    // With size 5, 960 pixels show 10 units, or 96 a unit. The right edge is 5 * 1080 / 1920 =
    // 2.8125 units out, so 270 + 270 = 540. At 800 x 600 a unit is 60 pixels, and the left edge
    // falls at 400 - 168.75 = 231.25.
    for (const MappingCase& c : cases) {
        test::TestEngine engine;
        auto& object = engine.World().CreateObject("camera");
        object.GetTransform().SetPosition(c.cameraAt);
        object.GetTransform().SetRotation(c.rotation);
        auto& camera = object.AddComponent<engine::Camera>();
        camera.SetSize(c.size);
        const auto box = engine::Letterbox::Fit(c.targetWidth, c.targetHeight);
        // The camera offers two ways to a pixel, in steps through the canvas or by one combined
        // transform. Both must give the same point.
        Vec2 viaCanvas = box.ToPixels(camera.WorldToCanvas(c.world));
        Vec2 viaTransform = camera.WorldToPixels(box).Apply(c.world);
        for (Vec2 got : {viaCanvas, viaTransform}) {
            EXPECT_NEAR(got.x, c.pixel.x, 1e-2f) << c.name;
            EXPECT_NEAR(got.y, c.pixel.y, 1e-2f) << c.name;
        }
        Vec2 back = camera.CanvasToWorld(camera.WorldToCanvas(c.world));
        EXPECT_NEAR(back.x, c.world.x, 1e-3f) << c.name;
        EXPECT_NEAR(back.y, c.world.y, 1e-3f) << c.name;
    }
}

// With no camera the result is null. Switching off the first camera's object passes the role to
// the next one, without removing anything.
TEST(CameraTest, MainIsTheFirstCameraOnAnActiveObject) {
    test::TestEngine engine;
    EXPECT_EQ(engine::Camera::Main(engine.World()), nullptr);
    auto& first = engine.World().CreateObject("first");
    auto& firstCamera = first.AddComponent<engine::Camera>();
    auto& second = engine.World().CreateObject("second").AddComponent<engine::Camera>();
    EXPECT_EQ(engine::Camera::Main(engine.World()), &firstCamera);
    first.SetActive(false);
    EXPECT_EQ(engine::Camera::Main(engine.World()), &second);
}

TEST(CameraTest, RejectsASizeThatIsNotPositive) {
    test::TestEngine engine;
    test::LogCapture log(engine->GetLog());
    auto& camera = engine.World().CreateObject("cam").AddComponent<engine::Camera>();
    camera.SetSize(7.5f);
    // NaN and infinity are here because a plain `size <= 0` test lets both through. After each bad
    // value the earlier 7.5 must still stand.
    for (float bad : {0.0f, -1.0f, std::nanf(""), INFINITY}) {
        camera.SetSize(bad);
        EXPECT_EQ(camera.Size(), 7.5f);
    }
    EXPECT_TRUE(log.Contains("camera \"cam\": size"));
}

}  // namespace
