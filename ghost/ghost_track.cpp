// The file: an 8-byte magic, then little-endian 32-bit words (version, payload length), an
// 8-byte checksum of the payload (the start of its SHA-256), then the payload. The payload is a
// run of unsigned LEB128 varints: score, chunk count, the chunks, step count, then per
// step the nine quantised channels of its pose. Signed values are zigzag-coded. Each channel is
// stored as its second difference (the change of its change since the last step): a bike
// moving or a wheel spinning at a steady pace costs nothing, and quantising the absolute values
// first keeps the decoded track free of drift.

#include "ghost/ghost_track.h"

#include <openssl/sha.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

namespace ghost {

namespace {

constexpr std::array<std::uint8_t, 8> kMagic{'M', 'F', 'G', 'H', 'O', 'S', 'T', '\n'};
constexpr std::size_t kChecksumSize = 8;
// 24 bytes: the magic at 0, the version at 8, the payload length at 12, the checksum at 16.
constexpr std::size_t kHeaderSize = kMagic.size() + 4 + 4 + kChecksumSize;
constexpr float kPositionScale = 256.0f;
constexpr float kAngleScale = 32.0f;
constexpr int kChannels = 9;

using Channels = std::array<std::int64_t, kChannels>;

/// Quantised values stay well inside 32 bits, so that two differences never overflow.
constexpr float kQuantumLimit = 1.0e9f;

// Rounds to the nearest step of 1/scale: 1.5 units at scale 256 is 384. NaN and infinity become 0,
// since lround gives no usable result for them; a finite value past the limit is clamped, for
// positions at about 3.9 million units.
std::int64_t Quantise(float value, float scale) {
    const float scaled = value * scale;
    if (!std::isfinite(scaled)) {
        return 0;
    }
    return static_cast<std::int64_t>(
        std::lround(std::clamp(scaled, -kQuantumLimit, kQuantumLimit)));
}

// The order of the channels is part of the format. PoseOf reads them back by index, so the two
// must change together.
Channels ChannelsOf(const GhostPose& pose) {
    return {
        Quantise(pose.bike.x, kPositionScale),       Quantise(pose.bike.y, kPositionScale),
        Quantise(pose.bikeAngle, kAngleScale),       Quantise(pose.frontWheel.x, kPositionScale),
        Quantise(pose.frontWheel.y, kPositionScale), Quantise(pose.frontWheelAngle, kAngleScale),
        Quantise(pose.rearWheel.x, kPositionScale),  Quantise(pose.rearWheel.y, kPositionScale),
        Quantise(pose.rearWheelAngle, kAngleScale)};
}

GhostPose PoseOf(const Channels& c) {
    const auto position = [](std::int64_t q) { return static_cast<float>(q) / kPositionScale; };
    const auto angle = [](std::int64_t q) { return static_cast<float>(q) / kAngleScale; };
    return {{position(c[0]), position(c[1])}, angle(c[2]),
            {position(c[3]), position(c[4])}, angle(c[5]),
            {position(c[6]), position(c[7])}, angle(c[8])};
}

// Seven bits a byte, lowest first, with the top bit set on every byte but the last: 300 becomes AC
// 02. Zero still takes one byte.
void PutVarint(std::vector<std::uint8_t>& out, std::uint64_t value) {
    while (value >= 0x80) {
        out.push_back(static_cast<std::uint8_t>(value | 0x80));
        value >>= 7;
    }
    out.push_back(static_cast<std::uint8_t>(value));
}

// Zigzag puts the sign in the lowest bit, so 0, -1, 1, -2 become 0, 1, 2, 3, and values from -64
// to 63 fit one byte. The shift by 63 gives all ones for a negative value and zero otherwise.
void PutSigned(std::vector<std::uint8_t>& out, std::int64_t value) {
    PutVarint(out,
              (static_cast<std::uint64_t>(value) << 1) ^ static_cast<std::uint64_t>(value >> 63));
}

void PutWord(std::vector<std::uint8_t>& out, std::uint32_t word) {
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<std::uint8_t>(word >> (8 * i)));
    }
}

// Does no bounds check: DecodeGhost first makes sure that the whole header is there.
std::uint32_t WordAt(std::span<const std::uint8_t> bytes, std::size_t at) {
    std::uint32_t word = 0;
    for (int i = 0; i < 4; ++i) {
        word |= static_cast<std::uint32_t>(bytes[at + i]) << (8 * i);
    }
    return word;
}

// Keeps the first 8 of the digest's 32 bytes. The header is not covered; DecodeGhost compares its
// magic, version and length one by one.
std::array<std::uint8_t, kChecksumSize> Checksum(std::span<const std::uint8_t> payload) {
    std::array<std::uint8_t, SHA256_DIGEST_LENGTH> digest{};
    SHA256(payload.data(), payload.size(), digest.data());
    std::array<std::uint8_t, kChecksumSize> sum{};
    std::copy_n(digest.begin(), kChecksumSize, sum.begin());
    return sum;
}

/// Reads the payload's varints; every read past its end or out of range is damage.
class Reader {
public:
    explicit Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    std::uint64_t Varint() {
        std::uint64_t value = 0;
        // At most ten bytes (shifts 0 to 63), enough for 64 bits; a tenth byte that still
        // announces another is damage.
        for (int shift = 0; shift < 64; shift += 7) {
            if (at_ >= bytes_.size()) {
                throw GhostFormatError("cut short");
            }
            const std::uint8_t byte = bytes_[at_++];
            value |= static_cast<std::uint64_t>(byte & 0x7f) << shift;
            if ((byte & 0x80) == 0) {
                return value;
            }
        }
        throw GhostFormatError("a number runs on too long");
    }
    std::int64_t Signed() {
        const std::uint64_t zigzag = Varint();
        // Undoes PutSigned: 3 is halved to 1, and its low bit gives -1, all ones, which flips the
        // 1 to -2.
        return static_cast<std::int64_t>(zigzag >> 1) ^ -static_cast<std::int64_t>(zigzag & 1);
    }
    /// A count or value from 0 to `limit`.
    std::size_t Count(std::size_t limit, const char* what) {
        const std::uint64_t value = Varint();
        // Compared at 64 bits, before the narrowing, so a huge number can't wrap into range. For
        // the two counts it also bounds what DecodeGhost allocates.
        if (value > limit) {
            throw GhostFormatError(std::string(what) + " out of range (" + std::to_string(value) +
                                   ")");
        }
        return static_cast<std::size_t>(value);
    }
    bool AtEnd() const { return at_ == bytes_.size(); }

private:
    std::span<const std::uint8_t> bytes_;
    std::size_t at_ = 0;
};

constexpr auto kInt32Max = static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max());

}  // namespace

std::vector<std::uint8_t> EncodeGhost(const GhostTrack& track) {
    const std::size_t chunks = std::min(track.chunks.size(), kMaxGhostChunks);
    const std::size_t steps = std::min(track.poses.size(), kMaxGhostSteps);
    std::vector<std::uint8_t> payload;
    // An estimate of one and a half bytes per channel; the vector grows when it falls short.
    payload.reserve(64 + chunks * 2 + steps * kChannels * 3 / 2);
    // A negative score would turn into a huge unsigned number, which the decoder rejects, so it is
    // stored as 0.
    PutVarint(payload, static_cast<std::uint64_t>(std::max(track.score, 0)));
    PutVarint(payload, chunks);
    for (std::size_t i = 0; i < chunks; ++i) {
        PutVarint(payload, static_cast<std::uint64_t>(std::max(track.chunks[i], 0)));
    }
    PutVarint(payload, steps);
    // Both start at zero, so the first pose needs no special case. A channel of 100, 110, 120 has
    // the changes 100, 10, 10 and is stored as 100, -90, 0. DecodeGhost has to start from the same
    // zeros.
    Channels last{}, change{};
    for (std::size_t i = 0; i < steps; ++i) {
        const Channels now = ChannelsOf(track.poses[i]);
        for (int c = 0; c < kChannels; ++c) {
            const std::int64_t nowChange = now[c] - last[c];
            PutSigned(payload, nowChange - change[c]);
            change[c] = nowChange;
        }
        last = now;
    }

    // The header comes after the payload is built, because it holds the payload's length and
    // checksum.
    std::vector<std::uint8_t> file(kMagic.begin(), kMagic.end());
    PutWord(file, kGhostFormatVersion);
    PutWord(file, static_cast<std::uint32_t>(payload.size()));
    const auto sum = Checksum(payload);
    file.insert(file.end(), sum.begin(), sum.end());
    file.insert(file.end(), payload.begin(), payload.end());
    return file;
}

GhostTrack DecodeGhost(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < kMagic.size() || !std::equal(kMagic.begin(), kMagic.end(), bytes.begin())) {
        throw GhostFormatError("not a ghost file");
    }
    if (bytes.size() < kHeaderSize) {
        throw GhostFormatError("cut short");
    }
    const std::uint32_t version = WordAt(bytes, kMagic.size());
    // Tested before the length and the checksum, so a file of another version is reported as that
    // and not as damaged.
    if (version != kGhostFormatVersion) {
        throw GhostFormatError("format version " + std::to_string(version) + ", this game reads " +
                               std::to_string(kGhostFormatVersion));
    }
    const std::uint32_t length = WordAt(bytes, kMagic.size() + 4);
    const auto payload = bytes.subspan(kHeaderSize);
    if (payload.size() != length) {
        throw GhostFormatError("holds " + std::to_string(payload.size()) + " bytes of " +
                               std::to_string(length));
    }
    const auto sum = Checksum(payload);
    if (!std::equal(sum.begin(), sum.end(), bytes.begin() + kMagic.size() + 8)) {
        throw GhostFormatError("checksum mismatch");
    }

    Reader in(payload);
    GhostTrack track;
    track.score = static_cast<std::int32_t>(in.Count(kInt32Max, "score"));
    track.chunks.resize(in.Count(kMaxGhostChunks, "chunk count"));
    for (std::int32_t& chunk : track.chunks) {
        chunk = static_cast<std::int32_t>(in.Count(kInt32Max, "chunk"));
    }
    track.poses.resize(in.Count(kMaxGhostSteps, "step count"));
    Channels last{}, change{};
    constexpr auto kLimit = static_cast<std::int64_t>(kQuantumLimit);
    for (GhostPose& pose : track.poses) {
        for (int c = 0; c < kChannels; ++c) {
            const std::int64_t second = in.Signed();
            // The limits follow from the encoder: with values within 1e9 of zero, a change stays
            // within 2e9 and a change of a change within 4e9. Testing this one before it is added
            // keeps the sums far inside 64 bits.
            if (second < -4 * kLimit || second > 4 * kLimit) {
                throw GhostFormatError("a step out of range");
            }
            // The change is brought up to date first, then added to the value: 100, -90, 0 gives
            // the changes 100, 10, 10 and the values 100, 110, 120.
            change[c] += second;
            last[c] += change[c];
            if (last[c] < -kLimit || last[c] > kLimit || change[c] < -2 * kLimit ||
                change[c] > 2 * kLimit) {
                throw GhostFormatError("a step out of range");
            }
        }
        pose = PoseOf(last);
    }
    // The counts must use up the payload exactly; leftover bytes mean that they disagree with the
    // data.
    if (!in.AtEnd()) {
        throw GhostFormatError("bytes left after the last step");
    }
    return track;
}

}  // namespace ghost
