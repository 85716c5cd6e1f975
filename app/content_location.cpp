/*
 * Finds the content folder by testing candidates for one index file, and throws ContentError when
 * none has it. A requested folder is final: if it fails the test, the default places aren't tried.
 */
#include "app/content_location.h"

#include <system_error>

namespace app {

// The error_code overload makes a missing or unreadable path count as false instead of throwing.
bool IsContentDir(const std::filesystem::path& dir) {
    std::error_code ec;
    return std::filesystem::is_regular_file(dir / "chunks" / "chunks.json", ec);
}

std::filesystem::path FindContentDir(const std::optional<std::filesystem::path>& requested,
                                     const std::filesystem::path& programDir) {
    if (requested) {
        if (!IsContentDir(*requested)) {
            throw ContentError("--content " + requested->string() +
                               ": not the game's content folder (no chunks/chunks.json in it)");
        }
        return *requested;
    }
    // The order is the priority. Normalizing works on the text alone, so ".." parts are folded for
    // the error message without touching the disk.
    const std::filesystem::path candidates[] = {
        programDir / "game-content",
        (programDir / MOTOFLIP_INSTALLED_CONTENT).lexically_normal(),
    };
    for (const auto& dir : candidates) {
        if (IsContentDir(dir)) {
            return dir;
        }
    }
    throw ContentError("the game's content is not found in " + candidates[0].string() + " or " +
                       candidates[1].string() + "; name its folder with --content DIR");
}

}  // namespace app
