/*
 * Turns chunk files into object templates ready to be copied. Each file is read, checked into a
 * ChunkSpec and then built, with its sprites gathered on the way. The folder loader reads the
 * index first, then runs each listed file through the same steps, chunks before tutorial, and adds
 * the naming rule that depends on a file's place in the index.
 */
#include "content/chunk_loader.h"

#include <stdexcept>
#include <string>

#include "content/chunk_builder.h"
#include "content/chunk_file.h"
#include "road/chunk_caracs.h"
#include "road/chunk_manager.h"

namespace content {

engine::ObjectTemplate LoadChunkTemplate(const std::filesystem::path& file, Sprites* sprites) {
    const ChunkSpec chunk = ParseChunk(ReadJsonFile(file), file.string());
    Sprites unused;
    try {
        // A caller that passes no list still needs one for the builder to fill; it is discarded on
        // return.
        return BuildChunkTemplate(chunk, sprites ? *sprites : unused);
    } catch (const std::invalid_argument& e) {
        // A shape the checks let through but the art can't draw: a road so tall that float
        // precision folds its rounded corners onto each other, say.
        throw ChunkFileError(file.string() + ": cannot be drawn: " + e.what());
    }
}

RoadTemplates LoadRoadTemplates(const std::filesystem::path& folder) {
    const std::filesystem::path indexFile = folder / kChunkIndexFile;
    const ChunkIndex index = ParseIndex(ReadJsonFile(indexFile), indexFile.string());
    // Blames the index, not the chunk file, because the name is wrong only for the place where the
    // index lists it.
    auto fail = [&](const std::string& field, const std::string& problem) {
        throw ChunkFileError(indexFile.string() + ": " + field + ": " + problem);
    };
    const std::string permanent = ChunkCaracs::kPermanentName;
    RoadTemplates road;
    // Only the start piece may be named Chunk_0: a chunk of that name is never removed.
    auto load = [&](const std::string& field, const std::string& file, bool start,
                    bool shownAtStart) {
        // A fresh list for each file, so that just this file's sprites can go into both road
        // lists.
        Sprites sprites;
        engine::ObjectTemplate loaded = LoadChunkTemplate(folder / file, &sprites);
        road.sprites.insert(road.sprites.end(), sprites.begin(), sprites.end());
        if (shownAtStart) {
            road.startSprites.insert(road.startSprites.end(), sprites.begin(), sprites.end());
        }
        if (start && loaded.name != permanent) {
            fail(field, "the first template is the start piece and must be named \"" + permanent +
                            "\" (" + file + " is named \"" + loaded.name + "\")");
        }
        if (!start && loaded.name == permanent) {
            fail(field, file + " is named \"" + permanent +
                            "\", which only the start piece may be: it is never removed");
        }
        return loaded;
    };

    // Index order matters: it fixes each template's position and puts the start piece's sprites
    // first.
    for (std::size_t i = 0; i < index.chunks.size(); ++i) {
        road.chunks.push_back(
            load("chunks[" + std::to_string(i) + "]", index.chunks[i], i == 0,
                 i == 0 || i == static_cast<std::size_t>(ChunkManager::kResetPiece)));
    }
    for (std::size_t i = 0; i < index.tutorial.size(); ++i) {
        road.tutorial.push_back(
            load("tutorial[" + std::to_string(i) + "]", index.tutorial[i], false, false));
    }
    return road;
}

}  // namespace content
