#pragma once
// The world pass of the render system: the main camera's background, then the renderers on
// active objects in sorting order, then the particle systems, clipped to the canvas. Renderers
// out of view ask for their textures too, so that they are made before they come into view.
// The pass paints every pixel of the target: the letterbox bars black, the canvas with the
// background. Internal to engine/render.

#include <memory>
#include <vector>

#include "engine/render/render_system.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/math.h"

struct SDL_Rect;
struct SDL_Texture;

namespace engine {

class Camera;
class ParticleSystem;
class Random;
class Renderer;
class Sprite;
class SpriteTextures;
class World;

class WorldPass {
public:
    WorldPass(const World& world, const ComponentRegistry<ParticleSystem>& particles,
              const ComponentRegistry<Renderer>& renderers, SpriteTextures& textures);
    void Draw(const RenderContext& context);

    /// Advances the particle systems on active objects.
    static void SimulateParticles(const ComponentRegistry<ParticleSystem>& particles, float dt,
                                  Random& random);

private:
    /// A gradient background painted once, copied without blending in every frame: one copy
    /// costs far less than a fill a pixel row. Made again when its colours or place change. The
    /// texture is left to its renderer, which may be gone when the pass goes.
    struct Gradient {
        SDL_Renderer* renderer = nullptr;
        SDL_Texture* texture = nullptr;
        int x = 0, y = 0, width = 0, height = 0;
        Color top, bottom;
    };

    void Collect();
    void DrawBackground(SDL_Renderer* renderer, const SDL_Rect& canvas, Color top, Color bottom);
    /// The gradient's texture for this canvas, or nullptr when SDL cannot make one.
    SDL_Texture* GradientTexture(SDL_Renderer* renderer, const SDL_Rect& canvas, Color top,
                                 Color bottom);

    const World& world_;
    const ComponentRegistry<ParticleSystem>& allParticles_;
    const ComponentRegistry<Renderer>& allRenderers_;
    SpriteTextures& textures_;
    std::shared_ptr<const Sprite> dot_;
    Gradient gradient_;
    // Those on active objects, refilled every frame; kept to save allocations.
    std::vector<Renderer*> renderers_;
    std::vector<ParticleSystem*> particles_;
};

}  // namespace engine
