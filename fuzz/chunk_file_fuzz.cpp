// Chunk template files and their index: the bytes as a file through ReadJsonFile, checked as an
// index, and loaded as a chunk template (checked and built) by LoadChunkTemplate. Every problem
// must come out as a ChunkFileError; any other exception is a fault.

#include <cstdint>

#include "content/chunk_file.h"
#include "content/chunk_loader.h"
#include "content/riding_behaviours.h"
#include "fuzz/fuzz_support.h"
#include "tests/support/test_engine.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool registered = (content::RegisterRidingBehaviours(), true);
    static const test::TempDir folder;
    (void)registered;
    const std::filesystem::path file = folder.Path() / "chunk.json";
    fuzz::WriteFile(file, fuzz::AsText(data, size));

    nlohmann::json document;
    try {
        document = content::ReadJsonFile(file);
    } catch (const content::ChunkFileError&) {
        return 0;
    }
    try {
        content::LoadChunkTemplate(file);
    } catch (const content::ChunkFileError&) {
    }
    try {
        const content::ChunkIndex index = content::ParseIndex(document, "chunks.json");
        fuzz::Require(index.chunks.size() >= 3 && !index.tutorial.empty(),
                      "an index lists at least three templates and one tutorial file");
    } catch (const content::ChunkFileError&) {
    }
    return 0;
}
