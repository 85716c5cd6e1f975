/*
 * Starts or stops a list of particle systems by walking it in order; every entry must be non-null.
 */
#include "riding/particle_system_manager.h"

#include "engine/render/particle_system.h"

void ParticleSystemManager::PlayDieParticleSystems() {
    for (engine::ParticleSystem* system : DieParticleSystems) {
        system->Play();
    }
}

void ParticleSystemManager::StopDieParticleSystems() {
    for (engine::ParticleSystem* system : DieParticleSystems) {
        system->Stop();
    }
}
