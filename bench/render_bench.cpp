// The cost of a frame of the world: 200 sprites (gems and spinning wheels, glowing vector art), a
// glowing road line and 300 live particles, headless with the null renderer (the simulation
// alone) and drawn by the software renderer at 540 x 960, with the median and 99th percentile of
// single frames. Also the one-off cost of rasterising a detailed sprite the first time it is
// drawn.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "bench/latencies.h"
#include "engine/render/camera.h"
#include "engine/render/line_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_system.h"
#include "engine/render/sprite_canvas.h"
#include "engine/render/sprite_raster.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/world.h"
#include "tests/support/test_engine.h"

namespace {

using engine::Color;
using engine::Paint;
using engine::Vec2;

std::shared_ptr<const engine::Sprite> Gem() {
    const Color cyan = Color::Hex(0x40FFF0);
    return engine::SpriteCanvas()
        .FillPolygon({{0, 0.3f}, {0.22f, 0.08f}, {0, -0.3f}, {-0.22f, 0.08f}},
                     Paint(cyan).WithGlow(0.15f, cyan.WithAlpha(0.8f)))
        .StrokePolyline({{-0.22f, 0.08f}, {0.22f, 0.08f}}, 0.03f, Color{})
        .Build();
}

std::shared_ptr<const engine::Sprite> Wheel() {
    const Color pink = Color::Hex(0xFF3CAC);
    engine::SpriteCanvas canvas;
    canvas.StrokeArc({0, 0}, 0.32f, 0, 360, 0.08f, Paint(pink).WithGlow(0.12f, pink));
    for (int i = 0; i < 6; ++i) {
        canvas.StrokePolyline({{0, 0}, engine::Rotate({0.3f, 0}, i * 60.0f)}, 0.03f, Color{});
    }
    return canvas.FillCircle({0, 0}, 0.06f, Color{}).Build();
}

std::shared_ptr<const engine::Sprite> Bike() {
    const Color orange = Color::Hex(0xFF9A1F);
    return engine::SpriteCanvas()
        .FillPolygon({{-1.0f, 0.0f},
                      {-0.4f, 0.1f},
                      {0.1f, 0.5f},
                      {0.6f, 0.45f},
                      {0.95f, 0.1f},
                      {0.5f, 0.15f},
                      {0.2f, -0.1f},
                      {-0.5f, -0.15f}},
                     Paint(engine::LinearGradient{{-1, 0}, {1, 0}, orange, Color::Hex(0xFFE066)})
                         .WithGlow(0.2f, orange.WithAlpha(0.7f)))
        .StrokePolyline({{0.1f, 0.5f}, {-0.1f, 0.9f}, {0.2f, 1.0f}}, 0.08f, Color::Hex(0xFFFFFF))
        .FillCircle({0.05f, 1.1f}, 0.14f, Color::Hex(0xFFFFFF))
        .Build();
}

struct Spinner : engine::Behaviour {
    float speed = 180.0f;
    void Update() override {
        auto& t = GetTransform();
        t.SetLocalRotation(t.LocalRotation() + speed * GetEngine().GetTime().DeltaTime());
    }
};

/// The scene, in view of a camera 5 units high either side: ~300 particles after a second.
void BuildScene(engine::World& world) {
    auto& camera = world.CreateObject("camera").AddComponent<engine::Camera>();
    camera.SetBackgroundGradient(Color::Hex(0x2BB3FF), Color::Hex(0xB45CFF));

    std::vector<Vec2> road;
    for (float x = -4.0f; x <= 4.0f; x += 0.1f) {
        road.push_back({x, -3.0f + 0.6f * std::sin(x * 1.3f)});
    }
    auto& line = world.CreateObject("road").AddComponent<engine::LineRenderer>(road, 0.12f);
    line.SetColor(Color::Hex(0xFFFFFF));
    line.SetGlowWidth(0.25f);

    auto gem = Gem();
    auto wheel = Wheel();
    for (int i = 0; i < 200; ++i) {
        bool isWheel = i % 4 == 0;
        auto& object = world.CreateObject(isWheel ? "wheel" : "gem");
        const int column = i % 11;
        const int row = i / 11;
        object.GetTransform().SetPosition(
            {-2.6f + 0.52f * static_cast<float>(column), -2.0f + 0.4f * static_cast<float>(row)});
        object.AddComponent<engine::SpriteRenderer>(isWheel ? wheel : gem).SetSortingOrder(i % 3);
        if (isWheel) {
            object.AddComponent<Spinner>();
        }
    }
    world.CreateObject("bike").AddComponent<engine::SpriteRenderer>(Bike()).SetSortingOrder(5);

    engine::ParticleSettings sparks;
    sparks.looping = true;
    sparks.rate = 300.0f;
    sparks.lifetime = 1.0f;
    sparks.maxParticles = 300;
    sparks.minSpeed = 1.0f;
    sparks.maxSpeed = 3.0f;
    sparks.gravity = 0.3f;
    sparks.startColor = Color::Hex(0xFFF27A);
    sparks.endColor = Color::Hex(0xFF3CAC, 0.0f);
    sparks.startSize = 0.25f;
    sparks.endSize = 0.05f;
    world.CreateObject("sparks").AddComponent<engine::ParticleSystem>(sparks).Play();
}

void RunFrames(benchmark::State& state, bool drawn) {
    test::TestEngine engine;
    using Frames = engine::RenderSystem::OffscreenFrames;
    engine->AddSystem(drawn ? engine::RenderSystem::Offscreen(*engine, 540, 960, Frames::All)
                            : engine::RenderSystem::Null(*engine));
    BuildScene(engine.World());
    engine.Frames(60);  // textures made, particles at their steady count
    bench::Latencies frames;
    for (auto _ : state) {
        frames.Time([&] { engine.Frames(1); });
    }
    frames.Report(state);
    state.SetItemsProcessed(state.iterations());
}

void BM_WorldFrameHeadless(benchmark::State& state) {
    RunFrames(state, false);
}
BENCHMARK(BM_WorldFrameHeadless)->Unit(benchmark::kMicrosecond);

void BM_WorldFrameSoftware540x960(benchmark::State& state) {
    RunFrames(state, true);
}
// A second of frames (the 99th percentile is the slowest of them).
BENCHMARK(BM_WorldFrameSoftware540x960)->Iterations(60)->Unit(benchmark::kMillisecond);

void BM_RasteriseBikeAt96PixelsAUnit(benchmark::State& state) {
    auto bike = Bike();
    for (auto _ : state) {
        benchmark::DoNotOptimize(engine::RasteriseSprite(*bike, 96.0f));
    }
}
BENCHMARK(BM_RasteriseBikeAt96PixelsAUnit)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
