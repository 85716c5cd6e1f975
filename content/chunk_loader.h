#pragma once
// Loads the road's chunk templates from content/chunks/: the index chunks.json and every file it
// names (the format is in content/chunks/README.md). Everything is checked on load; the first
// problem stops the load with a ChunkFileError (chunk_file.h) naming the file and the field.
// Register the chunk behaviours (chunk_behaviours.h) first. The templates are read-only afterwards
// and may be copied freely (copies share their sprites).

#include <filesystem>
#include <vector>

#include "content/chunk_builder.h"
#include "engine/scene/world.h"

namespace content {

/// The index's file name in the chunk folder.
inline constexpr const char* kChunkIndexFile = "chunks.json";

struct RoadTemplates {
    /// In the index's order, as ChunkManager::Chunks: [0] the permanent first piece "Chunk_0",
    /// [2] the piece a reset lays behind the start, [1] and up the spawner's choice.
    std::vector<engine::ObjectTemplate> chunks;
    /// The first launch's road, in riding order, laid in a row after Chunk_0.
    std::vector<engine::ObjectTemplate> tutorial;
    /// What the copies of all of them show, to be rasterised before the road is laid; the start
    /// piece's first.
    Sprites sprites;
    /// What a race's start shows of the road: the sprites of chunks[0] and of the piece a reset
    /// lays behind the start (ChunkManager::kResetPiece).
    Sprites startSprites;
};

/// One chunk template file; the sprites its copies show are added to `sprites` when given.
engine::ObjectTemplate LoadChunkTemplate(const std::filesystem::path& file,
                                         Sprites* sprites = nullptr);
/// The index in `folder` and every file it lists. Only the first template may be, and must be,
/// named "Chunk_0" (the one piece never removed).
RoadTemplates LoadRoadTemplates(const std::filesystem::path& folder);

}  // namespace content
