#pragma once
// A sound as PCM samples made by code (the game synthesises its sounds): mono or stereo,
// interleaved, at a given sample rate. Held as 16-bit samples, as the mixer and WAV files take
// them (half what floats would hold: the music loop alone is several megabytes). Immutable once
// made and shared between the sources that play it through std::shared_ptr<const AudioClip>;
// safe to make and read on any thread.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace engine {

class AudioClip {
public:
    static constexpr int kMinSampleRate = 8000;
    static constexpr int kMaxSampleRate = 192000;

    /// Samples in [-1, 1], interleaved (left, right, left, ...) when stereo; each is clipped and
    /// rounded to 16 bits (ToInt16), and the floats are let go. Throws std::invalid_argument when
    /// the channel count is not 1 or 2, the sample rate is outside [kMinSampleRate,
    /// kMaxSampleRate], or the samples do not make at least one whole frame.
    static std::shared_ptr<const AudioClip> FromFloat(std::vector<float> samples, int channels,
                                                      int sampleRate);
    /// The same from 16-bit samples (full scale is 32768).
    static std::shared_ptr<const AudioClip> FromInt16(std::span<const std::int16_t> samples,
                                                      int channels, int sampleRate);

    int Channels() const { return channels_; }
    int SampleRate() const { return sampleRate_; }
    /// Sample frames: one sample per channel each.
    std::size_t FrameCount() const { return samples_.size() / channels_; }
    double Duration() const { return static_cast<double>(FrameCount()) / sampleRate_; }
    /// Interleaved 16-bit samples (full scale is 32768).
    const std::vector<std::int16_t>& Samples() const { return samples_; }

    /// The sample clipped to [-1, 1] (NaN taken as silence) as a 16-bit value.
    static std::int16_t ToInt16(float sample);

private:
    AudioClip(std::vector<std::int16_t> samples, int channels, int sampleRate);

    std::vector<std::int16_t> samples_;
    int channels_;
    int sampleRate_;
};

}  // namespace engine
