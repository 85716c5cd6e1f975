/*
 * Builds the complete file in memory, a 44-byte header and then the samples, and writes it under a
 * temporary name before renaming it. The Put helpers only append, so the order of calls in
 * EncodeWav is the file's layout.
 */
#include "engine/audio/wav.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <string_view>
#include <system_error>

namespace engine {

namespace {
constexpr std::uint32_t kHeaderBytes = 44;
constexpr std::uint16_t kBytesPerSample = 2;

// Appends the characters without a terminating zero; the tags must be four long, hence the space
// in "fmt ".
void Put(std::vector<std::uint8_t>& out, std::string_view tag) {
    for (char c : tag) {
        out.push_back(static_cast<std::uint8_t>(c));
    }
}

// Shifts put the low byte first whatever the machine's byte order: 0x1234 becomes 34 12.
void Put16(std::vector<std::uint8_t>& out, std::uint16_t v) {
    out.push_back(static_cast<std::uint8_t>(v & 0xff));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    Put16(out, static_cast<std::uint16_t>(v & 0xffff));
    Put16(out, static_cast<std::uint16_t>(v >> 16));
}
}  // namespace

std::vector<std::uint8_t> EncodeWav(const AudioClip& clip) {
    const auto channels = static_cast<std::uint16_t>(clip.Channels());
    const auto rate = static_cast<std::uint32_t>(clip.SampleRate());
    const auto dataBytes = static_cast<std::uint32_t>(clip.Samples().size() * kBytesPerSample);
    std::vector<std::uint8_t> out;
    out.reserve(kHeaderBytes + dataBytes);
    Put(out, "RIFF");
    // The RIFF size leaves out its own tag and size field, 8 bytes: 100 stereo frames are 400 data
    // bytes, giving 436.
    Put32(out, kHeaderBytes - 8 + dataBytes);
    Put(out, "WAVE");
    Put(out, "fmt ");
    Put32(out, 16);  // size of the PCM format block
    Put16(out, 1);   // PCM
    Put16(out, channels);
    Put32(out, rate);
    Put32(out, rate * channels * kBytesPerSample);                       // bytes per second
    Put16(out, static_cast<std::uint16_t>(channels * kBytesPerSample));  // bytes per frame
    Put16(out, 8 * kBytesPerSample);
    Put(out, "data");
    Put32(out, dataBytes);
    for (std::int16_t s : clip.Samples()) {
        // The cast keeps the bit pattern, so -1 is written as ff ff.
        Put16(out, static_cast<std::uint16_t>(s));
    }
    return out;
}

void WriteWav(const AudioClip& clip, const std::filesystem::path& file) {
    const std::vector<std::uint8_t> bytes = EncodeWav(clip);
    std::filesystem::path temporary = file;
    // Appends to the name itself, so "a.wav" becomes "a.wav.part" beside the target.
    temporary += ".part";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out.is_open()) {
            throw std::runtime_error("cannot write WAV file " + file.string() + ": " +
                                     std::strerror(errno));
        }
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        // Closing flushes what is still buffered, so the stream is tested only afterwards; a full
        // disk may show first here.
        out.close();
        if (!out) {
            // With an error code, a failed removal cannot throw and hide the write error.
            std::error_code ignored;
            std::filesystem::remove(temporary, ignored);
            throw std::runtime_error("cannot write WAV file " + file.string() +
                                     ": writing failed (disk full?)");
        }
    }
    std::error_code ec;
    std::filesystem::rename(temporary, file, ec);
    if (ec) {
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
        throw std::runtime_error("cannot write WAV file " + file.string() + ": " + ec.message());
    }
}

}  // namespace engine
