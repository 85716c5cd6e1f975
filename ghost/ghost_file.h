#pragma once
// The ghost's file in the data folder, beside the preference store: read whole, written whole and
// atomically (a temporary file beside it, flushed to the disk, then renamed over it, and the
// folder flushed), so a crash or a full disk leaves the old ghost or the new one, never a mix.
// Main thread only.

#include <filesystem>
#include <optional>
#include <stdexcept>

#include "ghost/ghost_track.h"

namespace ghost {

/// The file's name in the data folder.
inline constexpr const char* kGhostFileName = "ghost.bin";

/// A ghost file that can't be read or written, or whose bytes are not a ghost; the message
/// names the file and the reason.
class GhostFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// The track in `path`; nothing when there is no such file.
std::optional<GhostTrack> ReadGhostFile(const std::filesystem::path& path);
/// Replaces `path` with `track`; on failure the old file is left as it was.
void WriteGhostFile(const std::filesystem::path& path, const GhostTrack& track);

}  // namespace ghost
