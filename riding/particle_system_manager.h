#pragma once
// The bike's death effects: the particle systems that burst when the rider dies. They are scene
// references, not owned. Main thread only.

#include <vector>

#include "engine/scene/behaviour.h"

namespace engine {
class ParticleSystem;
}

class ParticleSystemManager : public engine::Behaviour {
public:
    std::vector<engine::ParticleSystem*> DieParticleSystems;

    /// Starts every system, in order.
    void PlayDieParticleSystems();
    /// Stops every system, in order; living particles finish.
    void StopDieParticleSystems();
};
