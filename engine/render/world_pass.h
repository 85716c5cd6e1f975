#pragma once
// The world pass of the render system: the main camera's background, then the renderers on
// active objects in sorting order, then the particle systems, clipped to the canvas. Renderers
// out of view ask for their textures too, so that they are made before they come into view.
// Internal to engine/render.

#include <memory>
#include <vector>

#include "engine/render/render_system.h"
#include "engine/scene/component_registry.h"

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
    void Collect();

    const World& world_;
    const ComponentRegistry<ParticleSystem>& allParticles_;
    const ComponentRegistry<Renderer>& allRenderers_;
    SpriteTextures& textures_;
    std::shared_ptr<const Sprite> dot_;
    // Those on active objects, refilled every frame; kept to save allocations.
    std::vector<Renderer*> renderers_;
    std::vector<ParticleSystem*> particles_;
};

}  // namespace engine
