/*
 * Start looks up the gem's effects and the sound manager, and ActivateParticles turns the first
 * touch into the reward. An effect that was not found is skipped, and the gem still pays.
 */
#include "riding/gem_behavior.h"

#include "audio/sounds_manager.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "progress/counters.h"
#include "progress/game_status.h"

void GemBehavior::Start() {
    thisParticleSystem = Object().GetComponentInChildren<engine::ParticleSystem>();
    thisSpriteRenderer = Object().GetComponent<engine::SpriteRenderer>();
    if (engine::SceneObject* sounds = GetWorld().FindWithTag("SoundsManager")) {
        SM = sounds->GetComponent<SoundsManager>();
    }
}

bool GemBehavior::ActivateParticles() {
    if (collided) {
        return false;
    }
    // Set before the reward, because the gem exists until the frame ends and another collider may
    // call again.
    collided = true;
    if (SM) {
        SM->PlayGemSound();
    }
    if (thisSpriteRenderer) {
        thisSpriteRenderer->SetEnabled(false);
    }
    if (thisParticleSystem) {
        thisParticleSystem->Play();
    }
    GameStatus::GEMS = SaturatingAdd(GameStatus::GEMS, 1);
    GetWorld().Destroy(Object());
    return true;
}
