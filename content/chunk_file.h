#pragma once
// Reading the chunk files of content/chunks/ (the format is in content/chunks/README.md): the
// JSON of a file, its check against the format, and the index that lists the templates in order.
// Every problem stops the load with a ChunkFileError whose message names the file and the field,
// e.g. "content/chunks/ramp.json: pieces[2].points: expected at least 2 points".

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "content/chunk_spec.h"

namespace content {

class ChunkFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// The index, chunks.json: the template files in the order of ChunkManager::Chunks, and the
/// tutorial road's files in riding order. Names are files in the index's own folder.
struct ChunkIndex {
    std::vector<std::string> chunks;
    std::vector<std::string> tutorial;
};

/// The longest chunk. A chunk removes itself once its centre lies ChunkCaracs::kRemoveDistance
/// (20) behind the bike: the far end of one this long is then 6 behind, off the screen; a much
/// longer one would vanish in sight, or from under the bike.
inline constexpr float kMaxChunkSize = 28.0f;

/// Bounds on everything else a chunk holds, so that what passes the checks is something the
/// physics and the art can take. Lengths are world units, like kMaxChunkSize.
struct ChunkLimits {
    /// How far any point (a road's, a piece's position, a gem, a direction) may lie from the
    /// chunk's centre, in x and in y.
    static constexpr float kReach = 30.0f;
    /// The width and height of a piece, and twice the radius of a saw, a spinner or a gem arc.
    static constexpr float kMinExtent = 0.1f;
    static constexpr float kMaxExtent = kMaxChunkSize;
    /// The distance before a corner at which a road's rounding starts.
    static constexpr float kMaxRound = 0.5f * kMaxChunkSize;
    /// A boost area's push, |direction| x boostForce, in Newtons (the game's bike weighs 1.35 kg).
    static constexpr float kMaxPush = 1000.0f;
    /// Degrees a saw or spinner turns in a frame, either way.
    static constexpr float kMaxSpin = 90.0f;
    static constexpr int kMaxPieces = 64;
    static constexpr int kMaxGems = 100;
    /// Points of all its roads together, as written (before the corners are rounded).
    static constexpr int kMaxRoadPoints = 256;
};

/// The parsed contents of `file`.
nlohmann::json ReadJsonFile(const std::filesystem::path& file);
/// Checks a chunk template against the format; `file` names it in error messages. Behaviour
/// names must be registered with ChunkBehaviours.
ChunkSpec ParseChunk(const nlohmann::json& document, const std::string& file);
ChunkIndex ParseIndex(const nlohmann::json& document, const std::string& file);

}  // namespace content
