/*
 * Turns sample data into immutable 16-bit clips shared by pointer. Both factories end in the one
 * constructor, which throws on an unusable format, so a clip that exists has whole frames, one or
 * two channels and a rate within the limits. Float input is converted before those checks run.
 */
#include "engine/audio/audio_clip.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace engine {

AudioClip::AudioClip(std::vector<std::int16_t> samples, int channels, int sampleRate)
    : samples_(std::move(samples)), channels_(channels), sampleRate_(sampleRate) {
    if (channels != 1 && channels != 2) {
        throw std::invalid_argument("audio clip: " + std::to_string(channels) +
                                    " channels; only mono (1) and stereo (2) are supported");
    }
    if (sampleRate < kMinSampleRate || sampleRate > kMaxSampleRate) {
        throw std::invalid_argument("audio clip: sample rate " + std::to_string(sampleRate) +
                                    " Hz is outside " + std::to_string(kMinSampleRate) + ".." +
                                    std::to_string(kMaxSampleRate) + " Hz");
    }
    // Checks samples_, as the parameter has been moved from. The channel test above must come
    // first, since it rules out a division by zero here. Five samples in stereo are refused
    // because 5 % 2 is 1.
    if (samples_.empty() || samples_.size() % channels != 0) {
        throw std::invalid_argument("audio clip: " + std::to_string(samples_.size()) +
                                    " samples do not make whole frames of " +
                                    std::to_string(channels) + " channel(s)");
    }
}

std::shared_ptr<const AudioClip> AudioClip::FromFloat(std::vector<float> samples, int channels,
                                                      int sampleRate) {
    std::vector<std::int16_t> rounded(samples.size());
    std::transform(samples.begin(), samples.end(), rounded.begin(), ToInt16);
    return std::shared_ptr<const AudioClip>(
        new AudioClip(std::move(rounded), channels, sampleRate));
}

std::shared_ptr<const AudioClip> AudioClip::FromInt16(std::span<const std::int16_t> samples,
                                                      int channels, int sampleRate) {
    // The samples are copied, so the caller's buffer may go away afterwards.
    return std::shared_ptr<const AudioClip>(new AudioClip(
        std::vector<std::int16_t>(samples.begin(), samples.end()), channels, sampleRate));
}

std::int16_t AudioClip::ToInt16(float sample) {
    // NaN needs its own test: fmin(1, NaN) returns 1, which would turn a bad sample into full
    // volume instead of silence.
    const float clipped = std::isnan(sample) ? 0.0f : std::fmax(-1.0f, std::fmin(1.0f, sample));
    // Full scale is uneven: -1 maps to -32768, but 1 would give 32768, which int16 cannot hold, so
    // it is capped at 32767. 0.5 gives 16384.
    return static_cast<std::int16_t>(std::lround(std::fmin(clipped * 32768.0f, 32767.0f)));
}

}  // namespace engine
