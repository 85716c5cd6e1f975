#pragma once
// The best race as the ghost rides it again: the road it was ridden on and the pose of the bike
// and its wheels after every fixed step, with the file format that keeps it. The format is small
// and exact enough to look right: positions to 1/256 of a unit, angles to 1/32 of a degree, each
// value stored as the change of its change from the step before (a varint, mostly one byte), and
// checksummed. Plain data and pure functions; any thread.

#include <cstdint>
#include <span>
#include <stdexcept>
#include <vector>

#include "engine/scene/math.h"

namespace ghost {

/// Where the bike was after one fixed step. The wheels are given in the bike's own frame, as
/// children of the bike: their offset from it and their rotation relative to it, in degrees.
struct GhostPose {
    engine::Vec2 bike;
    float bikeAngle = 0.0f;
    engine::Vec2 frontWheel;
    float frontWheelAngle = 0.0f;
    engine::Vec2 rearWheel;
    float rearWheelAngle = 0.0f;
};

struct GhostTrack {
    /// The race's score.
    std::int32_t score = 0;
    /// The road: the template index of every chunk laid after the start, in order.
    std::vector<std::int32_t> chunks;
    /// One pose per fixed step, from the race's start.
    std::vector<GhostPose> poses;
};

/// Steps a track keeps at most: about 17 minutes of riding at the game's time scale. A longer
/// race's ghost ends there.
inline constexpr std::size_t kMaxGhostSteps = 65536;
/// Chunks a track keeps at most.
inline constexpr std::size_t kMaxGhostChunks = 16384;
/// The format's version; a file of another version is not read.
inline constexpr std::uint32_t kGhostFormatVersion = 1;

/// Bytes that are not a ghost this game reads: what is wrong with them is the message.
class GhostFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// The file's bytes for `track` (at most kMaxGhostSteps poses and kMaxGhostChunks chunks are
/// kept). Values beyond what the format holds (a position a million units out) are clamped.
std::vector<std::uint8_t> EncodeGhost(const GhostTrack& track);
/// Throws GhostFormatError for bytes of another format or version, cut short, or damaged.
GhostTrack DecodeGhost(std::span<const std::uint8_t> bytes);

}  // namespace ghost
