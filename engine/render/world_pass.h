#pragma once
// The world pass of the render system: the main camera's background, then the renderers on
// active objects in sorting order, then the particle systems, clipped to the canvas. Internal to
// engine/render.

#include <memory>
#include <vector>

#include "engine/render/render_system.h"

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
    WorldPass(const World& world, SpriteTextures& textures);
    void Draw(const RenderContext& context);

    /// Advances the particle systems on active objects.
    static void SimulateParticles(const World& world, float dt, Random& random);

private:
    void Collect();

    const World& world_;
    SpriteTextures& textures_;
    std::shared_ptr<const Sprite> dot_;
    // Refilled every frame; kept to save allocations.
    Camera* camera_ = nullptr;
    std::vector<Renderer*> renderers_;
    std::vector<ParticleSystem*> particles_;
};

}  // namespace engine
