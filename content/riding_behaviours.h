#pragma once
// Registers the riding behaviours that chunk files name ("GemBehavior", "PushPowerUp",
// "RotateScript") with ChunkBehaviours; call it once at start, before the chunks are loaded.

namespace content {

void RegisterRidingBehaviours();

}  // namespace content
