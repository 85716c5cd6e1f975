/*
 * Renders the game's synthesized sounds and measures the samples, so that a change to the
 * synthesis that spoils a clip is noticed without listening. The parameterized tests apply the
 * same checks of format, level, edges and repeatability to each entry of the sound table, with
 * separate limits for the music loop. The remaining tests cover the table itself, the direction in
 * which pitch or brightness moves, and writing WAV files. Most tests share clips through a cache,
 * so they must not modify them.
 */
#include "audio/game_sounds.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/audio/wav.h"
#include "tests/support/test_engine.h"

// Names the sound in test output.
void PrintTo(const GameSoundInfo& info, std::ostream* out) {
    *out << info.name;
}

namespace {

using synth::Buffer;

// Each clip is rendered once per test program, when a test first asks for it.
const Buffer& Clip(GameSound sound) {
    // References into a std::map stay valid when other entries are added, so callers may hold on
    // to the returned clip while more are rendered.
    static std::map<GameSound, Buffer> rendered;
    auto found = rendered.find(sound);
    if (found == rendered.end()) {
        found = rendered.emplace(sound, MakeGameSound(sound)).first;
    }
    return found->second;
}

float Sample(const Buffer& clip, std::size_t frame, int channel) {
    // Samples are interleaved by channel: in a stereo clip, frame 3 of channel 1 is at index 3 * 2
    // + 1 = 7.
    return clip.samples[frame * clip.channels + channel];
}

// Zero crossings a second of channel 0 between two times: a rough pitch or brightness.
double CrossingRate(const Buffer& clip, double from, double to) {
    const std::size_t begin = synth::Samples(from);
    // The end is clamped to the clip, but the result is divided by the whole span asked for, so
    // the rate is meaningful for windows that lie inside the clip.
    const std::size_t end = std::min(clip.FrameCount(), synth::Samples(to));
    int crossings = 0;
    for (std::size_t i = begin + 1; i < end; ++i) {
        // A crossing is a change of sign between neighbours, with zero counted as positive. A pure
        // 440 Hz tone crosses twice a cycle, giving about 880 a second.
        crossings += (Sample(clip, i - 1, 0) < 0.0f) != (Sample(clip, i, 0) < 0.0f);
    }
    return crossings / (to - from);
}

class GameSoundTest : public ::testing::TestWithParam<GameSoundInfo> {
protected:
    const Buffer& clip_ = Clip(GetParam().sound);
};

TEST_P(GameSoundTest, HasTheGameFormatAndSensibleLength) {
    const bool music = GetParam().sound == GameSound::MusicLoop;
    EXPECT_EQ(clip_.sampleRate, 44100);
    EXPECT_EQ(clip_.channels, music ? 2 : 1);
    ASSERT_EQ(clip_.samples.size() % clip_.channels, 0u);
    const double seconds = static_cast<double>(clip_.FrameCount()) / clip_.sampleRate;
    if (music) {
        EXPECT_GE(seconds, 16.0);
        EXPECT_LE(seconds, 30.0);
    } else {
        EXPECT_GE(seconds, 0.05);
        EXPECT_LE(seconds, 2.0);
    }
}

TEST_P(GameSoundTest, NeverClipsHasNoDcAndSitsAtItsLoudness) {
    // Stops at the first NaN or infinity, since the level measurements below would mean nothing
    // with one among the samples.
    ASSERT_TRUE(std::all_of(clip_.samples.begin(), clip_.samples.end(),
                            [](float s) { return std::isfinite(s); }));
    EXPECT_LE(synth::PeakDb(clip_), -1.0f + 1e-4f);
    // Each channel is averaged on its own, because opposite offsets in the two music channels
    // would cancel in a joint mean.
    for (int c = 0; c < clip_.channels; ++c) {
        double sum = 0.0;
        for (std::size_t i = 0; i < clip_.FrameCount(); ++i) {
            sum += Sample(clip_, i, c);
        }
        EXPECT_LT(std::abs(sum / clip_.FrameCount()), 1e-3) << "channel " << c;  // -60 dBFS
    }
    const float rms = synth::ActiveRmsDb(clip_);
    if (GetParam().sound == GameSound::MusicLoop) {
        EXPECT_GE(rms, -21.0f);
        EXPECT_LE(rms, -19.0f);
    } else {
        EXPECT_GE(rms, -16.0f);
        EXPECT_LE(rms, -12.0f);
    }
    // The ranges above hold for a whole group of sounds; this ties the clip to its own target in
    // the table. A clip turned down to keep its peak under the ceiling would fall short of it.
    EXPECT_NEAR(rms, GetParam().loudness.rmsDb, 0.5f) << "held back by the peak ceiling";
}

TEST_P(GameSoundTest, StartsFromSilenceAndEndsWithoutAClick) {
    const std::size_t last = clip_.FrameCount() - 1;
    for (int c = 0; c < clip_.channels; ++c) {
        EXPECT_LT(std::abs(Sample(clip_, 0, c)), 0.01f) << "channel " << c;
        if (GetParam().loops) {
            // Looping: the jump from the last sample back to the first is an ordinary step.
            double sum = 0.0;
            for (std::size_t i = 1; i <= last; ++i) {
                const double step = Sample(clip_, i, c) - Sample(clip_, i - 1, c);
                sum += step * step;
            }
            // The root mean square of the steps between neighbouring samples; frames 0 to last
            // have exactly that many steps. With a typical step of 0.02, the seam may jump by less
            // than 0.04.
            const double typicalStep = std::sqrt(sum / last);
            EXPECT_LT(std::abs(Sample(clip_, 0, c) - Sample(clip_, last, c)), 2.0 * typicalStep)
                << "channel " << c;
        } else {
            EXPECT_LT(std::abs(Sample(clip_, last, c)), 1e-3f) << "channel " << c;
            // The sound has died away by itself, not been cut off by the final fade.
            float tail = 0.0f;
            // Looks at the last 20 ms, 882 frames at 44100 Hz, which fits even the shortest length
            // allowed, 0.05 s. The limit of -40 dB is an amplitude of 0.01.
            for (std::size_t i = clip_.FrameCount() - synth::Samples(0.02); i <= last; ++i) {
                tail = std::max(tail, std::abs(Sample(clip_, i, c)));
            }
            EXPECT_LT(synth::GainToDb(tail), -40.0f) << "channel " << c;
        }
    }
}

TEST_P(GameSoundTest, RendersTheSameEveryTime) {
    // Renders anew instead of asking the cache and compares the samples exactly, so noise that
    // isn't seeded the same way each time would fail.
    EXPECT_EQ(MakeGameSound(GetParam().sound).samples, clip_.samples);
}

// The sound's name becomes part of the test's name, so names in the table must be unique and made
// of characters GoogleTest accepts there.
INSTANTIATE_TEST_SUITE_P(AllSounds, GameSoundTest, ::testing::ValuesIn(GameSoundInfos()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(GameSounds, TableListsEverySoundOnceInOrder) {
    const auto infos = GameSoundInfos();
    ASSERT_EQ(infos.size(), 10u);
    for (std::size_t i = 0; i < infos.size(); ++i) {
        // The table is in enum order, and InfoOf must return the table's own entry, not a copy,
        // hence the comparison of addresses.
        EXPECT_EQ(static_cast<std::size_t>(infos[i].sound), i);
        EXPECT_EQ(&InfoOf(infos[i].sound), &infos[i]);
    }
    EXPECT_THROW(InfoOf(static_cast<GameSound>(42)), std::invalid_argument);
    EXPECT_THROW(MakeGameSound(static_cast<GameSound>(42)), std::invalid_argument);
}

TEST(GameSounds, PitchAndBrightnessMoveTheWayTheSoundsAreMeant) {
    struct Case {
        GameSound sound;
        double earlyFrom, earlyTo, lateFrom, lateTo;
        bool rises;
    };
    // Each case compares an early and a late window, in seconds. For pure tones, B5 (about 988 Hz)
    // then E6 (about 1319 Hz) would give roughly 1976 and then 2637 crossings a second.
    const Case cases[] = {
        {GameSound::GemChime, 0.005, 0.07, 0.1, 0.3, true},      // B5 then E6
        {GameSound::FlipWhoosh, 0.05, 0.15, 0.3, 0.45, true},    // the air sweeps up
        {GameSound::Explosion, 0.0, 0.1, 0.6, 0.9, false},       // the blast darkens
        {GameSound::BackToMenu, 0.01, 0.11, 0.27, 0.37, false},  // G5 down to C5
        {GameSound::NewRecord, 0.0, 0.06, 0.24, 0.3, true},      // G4 up to B5
        {GameSound::Brake, 0.02, 0.1, 0.3, 0.4, false},          // the squeal sinks
    };
    for (const Case& c : cases) {
        const Buffer& clip = Clip(c.sound);
        const double early = CrossingRate(clip, c.earlyFrom, c.earlyTo);
        const double late = CrossingRate(clip, c.lateFrom, c.lateTo);
        EXPECT_EQ(late > early, c.rises)
            << InfoOf(c.sound).name << ": " << early << " then " << late << " crossings/s";
    }
}

// Writes every clip as a WAV file, to listen to them. With MOTOFLIP_KEEP_WAV set the folder is
// kept and its path printed; otherwise it is removed.
TEST(GameSounds, WritesEveryClipAsWav) {
    const char* keep = std::getenv("MOTOFLIP_KEEP_WAV");
    test::TempDir temporary;
    std::filesystem::path folder = temporary.Path();
    // A variable that is set but empty counts as not set.
    if (keep != nullptr && *keep != '\0') {
        std::string pattern = (std::filesystem::temp_directory_path() / "motoflip-sounds-XXXXXX");
        // mkdtemp replaces the X characters in place, so the string must be writable and holds the
        // real path afterwards.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        RecordProperty("wav_folder", folder.string());
        std::cout << "game sounds written to " << folder.string() << "\n";
    }
    for (const GameSoundInfo& info : GameSoundInfos()) {
        const Buffer& clip = Clip(info.sound);
        const auto file = folder / (std::string(info.name) + ".wav");
        engine::WriteWav(
            *engine::AudioClip::FromFloat(clip.samples, clip.channels, clip.sampleRate), file);
        // A 44-byte header and two bytes a sample, counting the samples of all channels: one
        // second of mono at 44100 Hz takes 44 + 88200 = 88244 bytes.
        EXPECT_EQ(std::filesystem::file_size(file), 44 + 2 * clip.samples.size()) << file;
    }
}

}  // namespace
