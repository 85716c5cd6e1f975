#pragma once
// What the audio system asks of a sound output: voices (one playing clip each) started,
// stopped and turned up or down, and a global pause. Implemented by the SDL_mixer output and by
// the null output of headless runs. Internal to engine/audio; main thread only.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/audio/audio_system.h"

namespace engine {

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    /// Starts a voice under an id the caller never reuses. volume is in [0, 1].
    virtual void Start(VoiceId id, const std::shared_ptr<const AudioClip>& clip, float volume,
                       bool loop) = 0;
    /// Unknown or finished voices are ignored.
    virtual void Stop(VoiceId id) = 0;
    virtual void SetVolume(VoiceId id, float volume) = 0;
    /// The volume the output plays the voice at; nothing for unknown or finished voices.
    virtual std::optional<float> Volume(VoiceId id) const = 0;
    /// A paused voice still counts as playing.
    virtual bool IsPlaying(VoiceId id) const = 0;
    virtual void SetPaused(bool paused) = 0;
    /// Once a frame with the real seconds since the last call: forgets finished voices.
    virtual void Advance(double seconds) = 0;
    /// How the log names this output.
    virtual std::string Describe() const = 0;
};

/// Keeps the voices' state in memory: a voice plays for its clip's duration of (unpaused)
/// real time, a looping one until stopped.
std::unique_ptr<AudioBackend> MakeNullAudioBackend();

/// Opens the sound device through SDL_mixer; throws std::runtime_error with SDL's reason when
/// it cannot.
std::unique_ptr<AudioBackend> MakeSdlMixerBackend();

}  // namespace engine
