/*
 * Compares each clip of a bank with the same sound made directly, by channels and length, and
 * checks that an unused bank can be destroyed.
 */
#include <gtest/gtest.h>

#include "content/sound_bank.h"
#include "engine/audio/audio_clip.h"

namespace {

TEST(SoundBankTest, EverySoundGetsItsOwnClip) {
    content::SoundBank bank;
    for (const GameSoundInfo& info : GameSoundInfos()) {
        const synth::Buffer made = MakeGameSound(info.sound);
        const auto clip = bank.Clip(info.sound);
        ASSERT_NE(clip, nullptr) << info.name;
        EXPECT_EQ(clip->Channels(), made.channels) << info.name;
        // Samples hold all channels, so a stereo clip of 100 frames matches 200 samples.
        EXPECT_EQ(clip->FrameCount() * made.channels, made.samples.size()) << info.name;
    }
}

TEST(SoundBankTest, ABankLeftAtOnceGoesWithoutItsSounds) {
    // Destroyed before any clip was asked for: it stops rendering and returns.
    for (int i = 0; i < 3; ++i) {
        content::SoundBank bank;
    }
}

}  // namespace
