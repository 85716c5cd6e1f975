/*
 * Paints one frame of a world into the letterboxed canvas: the background first, then the
 * renderers by sorting order, then the particles on top. Draw has Collect gather the active
 * components afresh, and hands them one SpriteBatch that is given the shared SpriteTextures. The
 * background gradient is kept in gradient_ from frame to frame and remade when its size, place,
 * colours or renderer change. SimulateParticles stands apart: it works on the registry it is given
 * and uses nothing that Draw collected.
 */
#include "engine/render/world_pass.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/particle_system.h"
#include "engine/render/pixel_blend.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_batch.h"
#include "engine/render/sprite_canvas.h"
#include "engine/scene/world.h"

namespace engine {

namespace {

// Built once with the pass and handed to each particle system: textures are kept by the sprite's
// address, so a dot made anew each frame would have to be rasterised each time.
std::shared_ptr<const Sprite> MakeDot() {
    const Color white;
    return SpriteCanvas()
        .FillCircle({0.0f, 0.0f}, 0.25f, Paint(white).WithGlow(0.25f, white.WithAlpha(0.8f)))
        .Build();
}

/// Without blending: the colours a background shows. A translucent colour is darkened, as it
/// would be over the black of an empty target.
SDL_Color Opaque(Color c) {
    return ToSdlColor({c.r * c.a, c.g * c.a, c.b * c.a, 1.0f});
}

/// The background's colour in pixel row `row` of `rows`.
SDL_Color RowColor(Color top, Color bottom, int row, int rows) {
    // Needs at least two rows, as rows - 1 divides; DrawBackground fills a lower canvas in one
    // colour instead. Of 5 rows, row 2 lies at 2 / 4 = 0.5, halfway.
    return Opaque(Lerp(top, bottom, static_cast<float>(row) / static_cast<float>(rows - 1)));
}

/// Paints what lies outside `canvas` black.
void ClearBars(SDL_Renderer* renderer, const SDL_Rect& canvas) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer, &w, &h);
    const int right = canvas.x + canvas.w, bottom = canvas.y + canvas.h;
    // The upper and lower bars span the full width, the side ones just the canvas's height, so
    // none overlap. For an 800x600 canvas at x = 100 in a 1000x600 output, the first two have no
    // height and are skipped, and the sides are 100 wide.
    const SDL_Rect bars[4] = {{0, 0, w, canvas.y},
                              {0, bottom, w, h - bottom},
                              {0, canvas.y, canvas.x, canvas.h},
                              {right, canvas.y, w - right, canvas.h}};
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    for (const SDL_Rect& bar : bars) {
        if (bar.w > 0 && bar.h > 0) {
            SDL_RenderFillRect(renderer, &bar);
        }
    }
}

}  // namespace

WorldPass::WorldPass(const World& world, const ComponentRegistry<ParticleSystem>& particles,
                     const ComponentRegistry<Renderer>& renderers, SpriteTextures& textures)
    : world_(world),
      allParticles_(particles),
      allRenderers_(renderers),
      textures_(textures),
      dot_(MakeDot()) {}

SDL_Texture* WorldPass::GradientTexture(SDL_Renderer* renderer, const SDL_Rect& canvas, Color top,
                                        Color bottom) {
    // A texture SDL could not make is not asked for again until something changes.
    Gradient& g = gradient_;
    if (g.renderer == renderer && g.x == canvas.x && g.y == canvas.y && g.width == canvas.w &&
        g.height == canvas.h && g.top == top && g.bottom == bottom) {
        return g.texture;
    }
    // SDL frees a renderer's textures along with it, so a texture from another renderer may be
    // gone already and its pointer must not be used.
    if (g.texture && g.renderer == renderer) {
        SDL_DestroyTexture(g.texture);
    }
    // The key is stored before the texture is made, so that a failure is remembered as a null
    // texture under it.
    g = {renderer, nullptr, canvas.x, canvas.y, canvas.w, canvas.h, top, bottom};
    // One colour a pixel row, from the top's at the first to the bottom's at the last.
    std::vector<Uint32> pixels(static_cast<std::size_t>(canvas.w) * canvas.h);
    for (int row = 0; row < canvas.h; ++row) {
        const SDL_Color c = RowColor(top, bottom, row, canvas.h);
        const Uint32 argb = Argb(c.r, c.g, c.b, 255);
        const auto first = pixels.begin() + static_cast<std::ptrdiff_t>(row) * canvas.w;
        std::fill(first, first + canvas.w, argb);
    }
    g.texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                  canvas.w, canvas.h);
    if (!g.texture) {
        return nullptr;
    }
    SDL_UpdateTexture(g.texture, nullptr, pixels.data(), canvas.w * 4);
    SDL_SetTextureBlendMode(g.texture, SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(g.texture, SDL_ScaleModeNearest);
    return g.texture;
}

void WorldPass::DrawBackground(SDL_Renderer* renderer, const SDL_Rect& canvas, Color top,
                               Color bottom) {
    // Off so that the fills and the copy replace what the target held; switched back on at the end
    // for the sprites, so every path must reach that line.
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    ClearBars(renderer, canvas);
    if (top == bottom || canvas.h <= 1) {
        const SDL_Color c = Opaque(top);
        SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, 255);
        SDL_RenderFillRect(renderer, &canvas);
    } else if (SDL_Texture* gradient = GradientTexture(renderer, canvas, top, bottom)) {
        SDL_RenderCopy(renderer, gradient, nullptr, &canvas);
    } else {
        // No texture to be had: a fill a row.
        for (int row = 0; row < canvas.h; ++row) {
            const SDL_Color c = RowColor(top, bottom, row, canvas.h);
            SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, 255);
            const SDL_Rect line{canvas.x, canvas.y + row, canvas.w, 1};
            SDL_RenderFillRect(renderer, &line);
        }
    }
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
}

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
    // Stable, so that equal orders keep the registry's order: A, B, C with orders 1, 0, 1 are
    // drawn B, A, C.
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
    DrawBackground(renderer, clip, camera ? camera->BackgroundTop() : Camera::kDefaultBackground,
                   camera ? camera->BackgroundBottom() : Camera::kDefaultBackground);
    // Set after the background, since the bars lie outside the canvas and would be clipped away.
    SDL_RenderSetClipRect(renderer, &clip);
    if (camera && box.scale > 0.0f) {
        const PixelTransform toPixels = camera->WorldToPixels(box);
        SpriteBatch batch(renderer, context.pixels, textures_, canvas);
        for (const Renderer* r : renderers_) {
            r->Prepare(batch, toPixels);
        }
        for (const Renderer* r : renderers_) {
            r->Draw(batch, toPixels);
        }
        for (const ParticleSystem* p : particles_) {
            p->Draw(batch, toPixels, dot_);
        }
        // Flushed while the clip is still set, so that what the batch may still hold is cut to the
        // canvas too.
        batch.Flush();
    }
    SDL_RenderSetClipRect(renderer, nullptr);
}

void WorldPass::SimulateParticles(const ComponentRegistry<ParticleSystem>& particles, float dt,
                                  Random& random) {
    for (ParticleSystem* system : particles.Items()) {
        // The same test as in Collect, so a system that isn't drawn doesn't advance either.
        if (system->Object().ActiveInHierarchy()) {
            system->Simulate(dt, random);
        }
    }
}

}  // namespace engine
