#include "engine/render/world_pass.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/particle_system.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_batch.h"
#include "engine/render/sprite_canvas.h"
#include "engine/scene/world.h"

namespace engine {

namespace {

std::shared_ptr<const Sprite> MakeDot() {
    const Color white;
    return SpriteCanvas()
        .FillCircle({0.0f, 0.0f}, 0.25f, Paint(white).WithGlow(0.25f, white.WithAlpha(0.8f)))
        .Build();
}

/// Fills the canvas with a vertical gradient, one colour per pixel row. Drawn over the black of
/// the cleared target, so a translucent colour is darkened here and copied without blending:
/// the software renderer fills far faster than it blends.
void DrawBackground(SDL_Renderer* renderer, const SDL_FRect& canvas, Color top, Color bottom) {
    auto opaque = [](Color c) { return ToSdlColor({c.r * c.a, c.g * c.a, c.b * c.a, 1.0f}); };
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    const int firstRow = static_cast<int>(std::lround(canvas.y));
    const int rows = static_cast<int>(std::lround(canvas.h));
    const SDL_Color t = opaque(top);
    const int x = static_cast<int>(std::lround(canvas.x));
    const int w = static_cast<int>(std::lround(canvas.w));
    if (top == bottom || rows <= 1) {
        SDL_SetRenderDrawColor(renderer, t.r, t.g, t.b, 255);
        const SDL_Rect all{x, firstRow, w, rows};
        SDL_RenderFillRect(renderer, &all);
    } else {
        for (int row = 0; row < rows; ++row) {
            const SDL_Color c = opaque(Lerp(top, bottom, static_cast<float>(row) / (rows - 1)));
            SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, 255);
            const SDL_Rect line{x, firstRow + row, w, 1};
            SDL_RenderFillRect(renderer, &line);
        }
    }
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
}

}  // namespace

WorldPass::WorldPass(const World& world, const ComponentRegistry<ParticleSystem>& particles,
                     const ComponentRegistry<Renderer>& renderers, SpriteTextures& textures)
    : world_(world),
      allParticles_(particles),
      allRenderers_(renderers),
      textures_(textures),
      dot_(MakeDot()) {}

void WorldPass::Collect() {
    renderers_.clear();
    particles_.clear();
    for (Renderer* renderer : allRenderers_.Items()) {
        if (renderer->Enabled() && renderer->Object().ActiveInHierarchy()) {
            renderers_.push_back(renderer);
        }
    }
    for (ParticleSystem* particles : allParticles_.Items()) {
        if (particles->Object().ActiveInHierarchy()) {
            particles_.push_back(particles);
        }
    }
    std::stable_sort(
        renderers_.begin(), renderers_.end(),
        [](const Renderer* a, const Renderer* b) { return a->SortingOrder() < b->SortingOrder(); });
}

void WorldPass::Draw(const RenderContext& context) {
    Collect();
    const Camera* camera = Camera::Main(world_);
    SDL_Renderer* renderer = context.renderer;
    const Letterbox& box = context.box;
    const SDL_FRect canvas{box.offsetX, box.offsetY, kReferenceWidth * box.scale,
                           kReferenceHeight * box.scale};
    const SDL_Rect clip{
        static_cast<int>(std::lround(canvas.x)), static_cast<int>(std::lround(canvas.y)),
        static_cast<int>(std::lround(canvas.w)), static_cast<int>(std::lround(canvas.h))};
    SDL_RenderSetClipRect(renderer, &clip);
    DrawBackground(renderer, canvas, camera ? camera->BackgroundTop() : Camera::kDefaultBackground,
                   camera ? camera->BackgroundBottom() : Camera::kDefaultBackground);
    if (camera && box.scale > 0.0f) {
        const PixelTransform toPixels = camera->WorldToPixels(box);
        SpriteBatch batch(renderer, textures_, canvas);
        for (const Renderer* r : renderers_) {
            r->Prepare(batch, toPixels);
        }
        for (const Renderer* r : renderers_) {
            r->Draw(batch, toPixels);
        }
        for (const ParticleSystem* p : particles_) {
            p->Draw(batch, toPixels, dot_);
        }
        batch.Flush();
    }
    SDL_RenderSetClipRect(renderer, nullptr);
}

void WorldPass::SimulateParticles(const ComponentRegistry<ParticleSystem>& particles, float dt,
                                  Random& random) {
    for (ParticleSystem* system : particles.Items()) {
        if (system->Object().ActiveInHierarchy()) {
            system->Simulate(dt, random);
        }
    }
}

}  // namespace engine
