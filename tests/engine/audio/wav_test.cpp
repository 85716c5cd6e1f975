/*
 * Checks WAV output from two sides: SDL's loader must read back exactly the samples that were
 * written, and a write that fails must throw and leave an earlier file untouched. Both tests build
 * clips in memory, from integers or floats, and write them into a temporary directory.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>

#include "engine/audio/wav.h"
#include "tests/support/test_engine.h"

namespace {

using engine::AudioClip;

std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST(WavTest, WrittenFileReadsBackThroughSdl) {
    test::TempDir dir;
    const std::vector<std::int16_t> samples = {0, 1000, -1000, 32767, -32768, 5, 7, -7};
    auto clip = AudioClip::FromInt16(samples, 2, 22050);
    const auto file = dir.Path() / "flip.wav";
    engine::WriteWav(*clip, file);

    SDL_AudioSpec spec;
    Uint8* data = nullptr;
    Uint32 length = 0;
    ASSERT_NE(SDL_LoadWAV(file.c_str(), &spec, &data, &length), nullptr) << SDL_GetError();
    EXPECT_EQ(spec.freq, 22050);
    EXPECT_EQ(spec.channels, 2);
    EXPECT_EQ(spec.format, AUDIO_S16LSB);
    // Eight 16-bit samples make 16 bytes. This has to be an ASSERT: the memcpy below copies length
    // bytes into a vector of just that size, so a longer result would run past its end.
    ASSERT_EQ(length, samples.size() * 2);
    std::vector<std::int16_t> read(samples.size());
    std::memcpy(read.data(), data, length);
    SDL_FreeWAV(data);
    EXPECT_EQ(read, samples);
}

TEST(WavTest, FailedWriteKeepsTheOldFileAndSaysWhy) {
    test::TempDir dir;
    auto clip = AudioClip::FromFloat({0.25f, -0.25f}, 1, 8000);
    const auto file = dir.Path() / "gem.wav";
    engine::WriteWav(*clip, file);
    // Kept to compare byte for byte after the failed write.
    const std::string before = ReadFile(file);

    // The temporary file cannot be made where a folder of that name stands.
    std::filesystem::create_directory(dir.Path() / "gem.wav.part");
    try {
        engine::WriteWav(*AudioClip::FromFloat({1.0f}, 1, 8000), file);
        ADD_FAILURE() << "writing succeeded";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find(file.string()), std::string::npos) << e.what();
    }
    EXPECT_EQ(ReadFile(file), before);

    EXPECT_THROW(engine::WriteWav(*clip, dir.Path() / "missing" / "x.wav"), std::runtime_error);
}

}  // namespace
