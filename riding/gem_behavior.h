#pragma once
// A gem on the road: a trigger tagged "Gem" with a sprite and a sparkle. The bike picks it up
// through ActivateParticles, which pays one gem however many of the bike's colliders touch it.
// Main thread only.

#include "engine/scene/behaviour.h"

namespace engine {
class ParticleSystem;
class SpriteRenderer;
}  // namespace engine

class SoundsManager;

class GemBehavior : public engine::Behaviour {
public:
    /// Taken at start: the first particle system on the gem or below it.
    engine::ParticleSystem* thisParticleSystem = nullptr;
    /// Taken at start: the sprite renderer on the gem.
    engine::SpriteRenderer* thisSpriteRenderer = nullptr;
    /// The gem has been picked up.
    bool collided = false;
    /// Taken at start from the object tagged "SoundsManager".
    SoundsManager* SM = nullptr;

    void Start() override;
    /// The pickup: the chime, the sprite hidden, the sparkle started, GameStatus::GEMS + 1 and
    /// the gem destroyed at the end of the frame. Returns whether this call picked the gem up
    /// (false when it was picked up before).
    bool ActivateParticles();
};
