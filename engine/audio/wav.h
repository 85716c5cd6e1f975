#pragma once
// Writes an audio clip as a 16-bit PCM WAV file (RIFF, little endian), for listening to the
// sounds the game synthesises and for tools that export them.

#include <cstdint>
#include <filesystem>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace engine {

/// The whole WAV file in memory.
std::vector<std::uint8_t> EncodeWav(const AudioClip& clip);

/// Writes the file through a temporary file in the same folder, so an existing file is only
/// replaced by a complete one. Throws std::runtime_error naming the file and the reason.
void WriteWav(const AudioClip& clip, const std::filesystem::path& file);

}  // namespace engine
