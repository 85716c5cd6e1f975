#include "road/chunk_caracs.h"

#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

void ChunkCaracs::Start() {
    Player = GetWorld().FindWithTag("Player");
}

void ChunkCaracs::FixedUpdate() {
    if (!Player || Object().Name() == kPermanentName) {
        return;
    }
    // Runs in every state, the menus included: exactly 20 behind stays.
    if (GetTransform().Position().x < Player->GetTransform().Position().x - kRemoveDistance) {
        GetWorld().Destroy(Object());
    }
}
