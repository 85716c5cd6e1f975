// The ghost's file: the bytes go to DecodeGhost twice, as a whole file and as the payload of a
// file with a right header and checksum (so that the fuzzer reaches the payload's numbers past
// the checksum). Each must decode or be a GhostFormatError, never anything else; a decoded track
// keeps to the format's limits and, written again, reads back the same.

#include <openssl/sha.h>

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "ghost/ghost_track.h"

namespace {

/// `payload` under the header of the format (ghost/ghost_track.cpp): magic, version, length,
/// the first 8 bytes of the payload's SHA-256.
std::vector<std::uint8_t> AsFile(std::span<const std::uint8_t> payload) {
    std::vector<std::uint8_t> file{'M', 'F', 'G', 'H', 'O', 'S', 'T', '\n'};
    for (const std::uint32_t word :
         {ghost::kGhostFormatVersion, static_cast<std::uint32_t>(payload.size())}) {
        for (int i = 0; i < 4; ++i) {
            file.push_back(static_cast<std::uint8_t>(word >> (8 * i)));
        }
    }
    std::array<std::uint8_t, SHA256_DIGEST_LENGTH> digest{};
    SHA256(payload.data(), payload.size(), digest.data());
    file.insert(file.end(), digest.begin(), digest.begin() + 8);
    file.insert(file.end(), payload.begin(), payload.end());
    return file;
}

void Check(std::span<const std::uint8_t> bytes) {
    ghost::GhostTrack track;
    try {
        track = ghost::DecodeGhost(bytes);
    } catch (const ghost::GhostFormatError&) {
        return;
    }
    fuzz::Require(track.poses.size() <= ghost::kMaxGhostSteps, "steps within the limit");
    fuzz::Require(track.chunks.size() <= ghost::kMaxGhostChunks, "chunks within the limit");
    const ghost::GhostTrack again = ghost::DecodeGhost(ghost::EncodeGhost(track));
    fuzz::Require(again.score == track.score && again.chunks == track.chunks &&
                      again.poses.size() == track.poses.size(),
                  "a decoded track written again reads back the same");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    Check(bytes);
    Check(AsFile(bytes));
    return 0;
}
