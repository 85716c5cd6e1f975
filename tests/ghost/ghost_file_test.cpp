// The ghost's file: what goes in comes back within the format's steps, damage of any kind is
// found and named, and a write that fails leaves the old file as it was.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "ghost/ghost_file.h"
#include "tests/support/test_engine.h"

namespace {

namespace fs = std::filesystem;
using ghost::GhostFormatError;
using ghost::GhostPose;
using ghost::GhostTrack;
using ::testing::HasSubstr;

/// A race of `steps` steps: riding to the right over bumps, flipping, the wheels spinning and
/// bouncing on their springs.
GhostTrack Race(std::size_t steps) {
    // The repeated 7 in the chunks shows that the list comes back with its order and its
    // duplicates, not as a set.
    GhostTrack track;
    track.score = 123;
    track.chunks = {3, 1, 7, 7, 2};
    // Each step moves t on by 0.02, so step 50 has t = 1: the bike is at x = -4 + 13 = 9 and has
    // turned by -90 degrees.
    for (std::size_t i = 0; i < steps; ++i) {
        const float t = static_cast<float>(i) * 0.02f;
        const float bounce = 0.05f * std::sin(37.0f * t);
        track.poses.push_back({{-4.0f + 13.0f * t, 1.2f + 2.0f * std::sin(t)},
                               -90.0f * t,
                               {0.62f, -0.31f + bounce},
                               -2200.0f * t,
                               {-0.58f, -0.31f - bounce},
                               -2150.0f * t});
    }
    return track;
}

// Binary mode and stream buffer iterators give the file's bytes untouched, whitespace and line
// ends included. A file that can't be opened gives an empty vector, not an error.
std::vector<std::uint8_t> Bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void Write(const fs::path& file, const std::vector<std::uint8_t>& bytes) {
    // The stream is a temporary, closed at the end of this statement, so the bytes are in the file
    // before the caller reads it back.
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

TEST(GhostTrackTest, ComesBackWithinTheFormatsStepsAndWithoutDrift) {
    // 11700 steps over 180 seconds are 65 steps a second.
    const GhostTrack race = Race(11700);  // three minutes at the game's time scale
    const std::vector<std::uint8_t> bytes = ghost::EncodeGhost(race);
    const GhostTrack back = ghost::DecodeGhost(bytes);
    EXPECT_EQ(back.score, race.score);
    EXPECT_EQ(back.chunks, race.chunks);
    // This must stop the test on a mismatch, as the loop below indexes both lists by the size of
    // the first.
    ASSERT_EQ(back.poses.size(), race.poses.size());
    // Rounding to the nearest step is off by at most half a step: 1/512 = 0.00195 for positions,
    // 1/64 = 0.0156 degrees for angles. The factor 1.01 below leaves a little room for float
    // arithmetic.
    constexpr float kPosition = 0.5f / 256.0f, kAngle = 0.5f / 32.0f;
    float worst = 0.0f;
    for (std::size_t i = 0; i < race.poses.size(); ++i) {
        const GhostPose& a = race.poses[i];
        const GhostPose& b = back.poses[i];
        // The bound is the same at the last step as at the first, so an error that added up from
        // step to step would break it.
        for (float d : {a.bike.x - b.bike.x, a.bike.y - b.bike.y, a.frontWheel.x - b.frontWheel.x,
                        a.frontWheel.y - b.frontWheel.y, a.rearWheel.y - b.rearWheel.y}) {
            worst = std::max(worst, std::abs(d));
            ASSERT_LE(std::abs(d), kPosition * 1.01f) << "step " << i;
        }
        for (float d : {a.bikeAngle - b.bikeAngle, a.frontWheelAngle - b.frontWheelAngle,
                        a.rearWheelAngle - b.rearWheelAngle}) {
            // Wheel angles grow until a float itself is coarser than the format: at the last step
            // the rear wheel is at about -503000 degrees, where neighbouring floats lie 1/32
            // apart. The relative term allows for that, about 0.5 degrees there and next to
            // nothing at the start.
            ASSERT_LE(std::abs(d), kAngle * 1.01f + std::abs(a.rearWheelAngle) * 1e-6f)
                << "step " << i;
        }
    }
    // This allows about 17.5 bytes a step, while the nine numbers of a pose would take 36 as plain
    // four-byte floats.
    EXPECT_LE(bytes.size(), 200u * 1024u) << "three minutes take " << bytes.size() << " bytes";
}

TEST(GhostTrackTest, KeepsAtMostItsLimitOfStepsAndClampsWildValues) {
    GhostTrack race = Race(ghost::kMaxGhostSteps + 10);
    // One coordinate is far out of range and the other is not a number. The first only has to come
    // back finite, the second has to become 0.
    race.poses[5].bike = {1e12f, NAN};
    const GhostTrack back = ghost::DecodeGhost(ghost::EncodeGhost(race));
    EXPECT_EQ(back.poses.size(), ghost::kMaxGhostSteps);
    EXPECT_TRUE(std::isfinite(back.poses[5].bike.x));
    EXPECT_EQ(back.poses[5].bike.y, 0.0f);
    // A wild value must not spoil its neighbours: step 6 still comes back where it was recorded,
    // within 0.01.
    EXPECT_NEAR(back.poses[6].bike.x, race.poses[6].bike.x, 0.01f)
        << "the steps after it are whole";
}

TEST(GhostTrackTest, DamageOfEveryKindIsFoundAndNamed) {
    const std::vector<std::uint8_t> good = ghost::EncodeGhost(Race(50));
    // The damage is done in place to a copy of a good file, and the message is a part of the error
    // text that tells this kind of damage from the others.
    struct Case {
        const char* what;
        std::function<void(std::vector<std::uint8_t>&)> damage;
        const char* message;
    };
    // The cases also fix which complaint wins. Twelve bytes keep the start of the file, so the
    // answer is "cut short" and not "not a ghost file"; a changed version is named as such and not
    // as a bad checksum; a flipped byte leaves the length right, so only the checksum can tell.
    const Case cases[] = {
        {"empty", [](auto& b) { b.clear(); }, "not a ghost file"},
        {"another file", [](auto& b) { b[0] = 'S'; }, "not a ghost file"},
        {"header cut", [](auto& b) { b.resize(12); }, "cut short"},
        {"another version", [](auto& b) { b[8] = 2; }, "format version 2, this game reads 1"},
        {"payload cut", [](auto& b) { b.pop_back(); }, "bytes of"},
        {"a byte flipped", [](auto& b) { b[b.size() / 2] ^= 0x10; }, "checksum mismatch"},
        {"a byte added", [](auto& b) { b.push_back(0); }, "bytes of"},
    };
    for (const Case& c : cases) {
        std::vector<std::uint8_t> bytes = good;
        c.damage(bytes);
        try {
            ghost::DecodeGhost(bytes);
            // The failure is added without leaving the test, so the remaining kinds of damage are
            // still tried.
            ADD_FAILURE() << c.what << ": read as a ghost";
        } catch (const GhostFormatError& error) {
            EXPECT_THAT(error.what(), HasSubstr(c.message)) << c.what;
        }
    }
}

// The folder is declared before the file path because the path is built from it, and members are
// initialized in that order.
class GhostFileTest : public ::testing::Test {
protected:
    test::TempDir dir_;
    fs::path file_ = dir_.Path() / ghost::kGhostFileName;
};

TEST_F(GhostFileTest, NoFileIsNoGhostAndAWrittenOneReadsBack) {
    // A missing file is an ordinary state with an empty result; the exception is kept for a file
    // that is there but can't be used.
    EXPECT_FALSE(ghost::ReadGhostFile(file_).has_value());
    ghost::WriteGhostFile(file_, Race(100));
    const auto back = ghost::ReadGhostFile(file_);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->poses.size(), 100u);
    EXPECT_FALSE(fs::exists(file_.string() + ".tmp"));
}

TEST_F(GhostFileTest, ADamagedFileIsNamedWithItsReasonAndLeftAsItIs) {
    std::vector<std::uint8_t> bytes = ghost::EncodeGhost(Race(100));
    bytes[40] ^= 1;
    Write(file_, bytes);
    try {
        ghost::ReadGhostFile(file_);
        FAIL() << "a damaged file was read";
    } catch (const ghost::GhostFileError& error) {
        // The file's error carries both the path and the decoder's own reason.
        EXPECT_THAT(error.what(), HasSubstr(file_.string()));
        EXPECT_THAT(error.what(), HasSubstr("checksum mismatch"));
    }
    // Reading neither deletes nor repairs a bad file.
    EXPECT_EQ(Bytes(file_), bytes);

    // The file has to go first, since a folder can't be created over it. A folder under the
    // ghost's name must be an error, not "no ghost".
    fs::remove(file_);
    fs::create_directory(file_);
    EXPECT_THROW(ghost::ReadGhostFile(file_), ghost::GhostFileError);
}

TEST_F(GhostFileTest, AWriteThatFailsLeavesTheOldFile) {
    ghost::WriteGhostFile(file_, Race(100));
    const std::vector<std::uint8_t> before = Bytes(file_);
    // The temporary file can't be made: a folder stands in its place.
    fs::create_directory(file_.string() + ".tmp");
    try {
        // The new race has another length than the old one, so even a partial overwrite would show
        // in the comparison of bytes below.
        ghost::WriteGhostFile(file_, Race(300));
        FAIL() << "the write did not fail";
    } catch (const ghost::GhostFileError& error) {
        EXPECT_THAT(error.what(), HasSubstr(".tmp"));
    }
    EXPECT_EQ(Bytes(file_), before);
}

}  // namespace
