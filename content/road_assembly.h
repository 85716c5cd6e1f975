#pragma once
// Lays out the road of the game scene: the road root "Road" carrying the ChunkManager, its
// first child "Chunk_0" (a copy of the first template, at the origin, around the bike's start)
// and, on the very first launch (the stored "FIRSTLAUNCH" is not 1), the tutorial road's chunks
// in a row after it. On later launches the ChunkManager's start lays the road instead.

#include "content/chunk_loader.h"

class ChunkManager;

namespace engine {
class SceneObject;
class World;
}  // namespace engine

namespace content {

/// How many chunks a reset lays after Chunk_0: 60 to 90 units of road ahead of the start.
inline constexpr int kInitialChunksAmount = 3;

/// Builds the road into `world` (usually from a scene builder) and returns its ChunkManager.
/// `player` is the bike.
ChunkManager& BuildRoad(engine::World& world, RoadTemplates templates, engine::SceneObject* player,
                        int initialChunksAmount = kInitialChunksAmount);

}  // namespace content
