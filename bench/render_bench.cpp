// The cost of a frame of the world: 200 sprites (gems and spinning wheels, glowing vector art), a
// glowing road line and 300 live particles, headless with the null renderer (the simulation
// alone) and drawn by the software renderer at 540 x 960, with the median and 99th percentile of
// single frames. Beside it, raw SDL draws as much with the same renderer: the same textures
// copied to the same places (the wheels turned by SDL), the road's triangles, 300 tinted dots and
// the sky's rows, with nothing to decide what to draw. Also the one-off cost of rasterising a
// detailed sprite the first time it is drawn.

#include <benchmark/benchmark.h>

#include <SDL.h>

#include <cmath>
#include <memory>
#include <random>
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
/// Where the scene's sprite `i` stands: a grid of 11 columns.
Vec2 SpritePosition(int i) {
    const int column = i % 11;
    const int row = i / 11;
    return {-2.6f + 0.52f * static_cast<float>(column), -2.0f + 0.4f * static_cast<float>(row)};
}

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
        object.GetTransform().SetPosition(SpritePosition(i));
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

/// A texture of `sprite` at `texelsPerUnit`, and where its pivot lies in it, in texels.
struct RawTexture {
    SDL_Texture* texture = nullptr;
    int width = 0;
    int height = 0;
    SDL_FPoint pivot{};
};

RawTexture MakeRawTexture(SDL_Renderer* renderer, const engine::Sprite& sprite,
                          float texelsPerUnit) {
    const engine::SpriteImage image = engine::RasteriseSprite(sprite, texelsPerUnit);
    RawTexture raw{
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, image.width,
                          image.height),
        image.width, image.height,
        SDL_FPoint{-image.frame.min.x * texelsPerUnit, image.frame.max.y * texelsPerUnit}};
    SDL_UpdateTexture(raw.texture, nullptr, image.pixels.data(), image.width * 4);
    SDL_SetTextureBlendMode(raw.texture, SDL_BLENDMODE_BLEND);
    return raw;
}

void BM_RawSdlFrame540x960(benchmark::State& state) {
    constexpr float kPixelsPerUnit = 96.0f;  // the camera above: 5 units either side of 480 px
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 540, 960, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
    const RawTexture gem = MakeRawTexture(renderer, *Gem(), kPixelsPerUnit);
    const RawTexture wheel = MakeRawTexture(renderer, *Wheel(), kPixelsPerUnit);
    const RawTexture bike = MakeRawTexture(renderer, *Bike(), kPixelsPerUnit);
    // The particles' dot as the engine draws it, at the density it takes for their sizes.
    const Color white;
    const RawTexture dot = MakeRawTexture(
        renderer,
        *engine::SpriteCanvas()
             .FillCircle({0, 0}, 0.25f, Paint(white).WithGlow(0.25f, white.WithAlpha(0.8f)))
             .Build(),
        32.0f);
    auto toPixel = [&](Vec2 world) {
        return SDL_FPoint{270.0f + world.x * kPixelsPerUnit, 480.0f - world.y * kPixelsPerUnit};
    };
    auto copy = [&](const RawTexture& t, Vec2 at, double angle) {
        const SDL_FPoint p = toPixel(at);
        const SDL_FRect to{p.x - t.pivot.x, p.y - t.pivot.y, static_cast<float>(t.width),
                           static_cast<float>(t.height)};
        SDL_RenderCopyExF(renderer, t.texture, nullptr, &to, angle, &t.pivot, SDL_FLIP_NONE);
    };
    // The road: a core and a glow either side, as one strip of triangles per band.
    std::vector<SDL_Vertex> road;
    std::vector<int> roadIndices;
    const float rows[6] = {-0.31f, -0.06f, -0.06f, 0.06f, 0.06f, 0.31f};
    const Uint8 alphas[6] = {0, 153, 255, 255, 153, 0};
    for (float x = -4.0f; x <= 4.0f; x += 0.1f) {
        const int first = static_cast<int>(road.size());
        for (int r = 0; r < 6; ++r) {
            const SDL_FPoint p = toPixel({x, -3.0f + 0.6f * std::sin(x * 1.3f) + rows[r]});
            road.push_back({p, {255, 255, 255, alphas[r]}, {0, 0}});
        }
        if (first > 0) {
            for (int r = 0; r < 6; r += 2) {
                const int a = first - 6 + r, b = first + r;
                roadIndices.insert(roadIndices.end(), {a, a + 1, b + 1, a, b + 1, b});
            }
        }
    }
    std::mt19937 random(1);
    std::uniform_real_distribution<float> spread(-2.0f, 2.0f), unit(0.0f, 1.0f);
    bench::Latencies frames;
    int frame = 0;
    for (auto _ : state) {
        frames.Time([&] {
            SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
            for (int row = 0; row < 960; ++row) {
                const float t = static_cast<float>(row) / 959.0f;
                SDL_SetRenderDrawColor(renderer, static_cast<Uint8>(43 + t * (180 - 43)),
                                       static_cast<Uint8>(179 + t * (92 - 179)), 255, 255);
                const SDL_Rect line{0, row, 540, 1};
                SDL_RenderFillRect(renderer, &line);
            }
            SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
            SDL_RenderGeometry(renderer, nullptr, road.data(), static_cast<int>(road.size()),
                               roadIndices.data(), static_cast<int>(roadIndices.size()));
            for (int i = 0; i < 200; ++i) {
                const Vec2 at = SpritePosition(i);
                if (i % 4 == 0) {
                    copy(wheel, at, frame * 3.0);
                } else {
                    copy(gem, at, 0.0);
                }
            }
            copy(bike, {0, 0}, 0.0);
            for (int i = 0; i < 300; ++i) {
                const float life = unit(random);
                const float side = (0.25f + (0.05f - 0.25f) * life) * kPixelsPerUnit;
                const SDL_FPoint p = toPixel({spread(random), spread(random)});
                SDL_SetTextureColorMod(dot.texture, 255, static_cast<Uint8>(242 - 182 * life),
                                       static_cast<Uint8>(122 + 50 * life));
                SDL_SetTextureAlphaMod(dot.texture, static_cast<Uint8>(255 * (1.0f - life)));
                const SDL_FRect to{p.x - side / 2, p.y - side / 2, side, side};
                SDL_RenderCopyF(renderer, dot.texture, nullptr, &to);
            }
            SDL_RenderFlush(renderer);
        });
        ++frame;
    }
    frames.Report(state);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(target);
}
BENCHMARK(BM_RawSdlFrame540x960)->Iterations(60)->Unit(benchmark::kMillisecond);

void BM_RasteriseBikeAt96PixelsAUnit(benchmark::State& state) {
    auto bike = Bike();
    for (auto _ : state) {
        benchmark::DoNotOptimize(engine::RasteriseSprite(*bike, 96.0f));
    }
}
BENCHMARK(BM_RasteriseBikeAt96PixelsAUnit)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
