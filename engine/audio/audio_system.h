#pragma once
// The sound output of the engine: plays clips as voices for the audio sources, pauses all sound
// while the application is paused, and reports which voices still play. Two outputs: the sound
// device through SDL_mixer, and a null output for headless runs (and for machines whose device
// cannot be opened) that keeps the same state, so that what plays can be tested. Add it with
// Engine::AddSystem; main thread only.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/app/engine_system.h"

namespace engine {

class AudioBackend;
class AudioClip;
class Engine;

/// Identifies a voice: one play of a clip. Never reused within a run.
using VoiceId = std::uint64_t;

class AudioSystem : public EngineSystem {
public:
    /// Plays through the sound device (SDL_AUDIODRIVER=dummy gives one without hardware). When
    /// it cannot be opened, writes one warning line and uses the null output.
    static std::unique_ptr<AudioSystem> ForDevice(Engine& engine);
    /// Makes no sound: a voice plays for its clip's duration of unpaused real time.
    static std::unique_ptr<AudioSystem> Null(Engine& engine);
    ~AudioSystem() override;

    bool HasDevice() const { return hasDevice_; }
    bool Paused() const { return paused_; }
    /// "null" or "SDL_mixer on <driver> at <rate> Hz".
    std::string Describe() const;

    // ---- voices: what AudioSource plays through; 0 is no voice ----
    /// Starts the clip at volume [0, 1] (clamped); null clips start nothing and give 0. The
    /// voice shares the clip, so the caller may drop its own pointer.
    VoiceId Play(const std::shared_ptr<const AudioClip>& clip, float volume, bool loop);
    void Stop(VoiceId voice);
    /// Applies at once to a playing voice.
    void SetVolume(VoiceId voice, float volume);
    /// The volume the output plays the voice at; nothing once it has stopped.
    std::optional<float> VoiceVolume(VoiceId voice) const;
    /// True while the voice plays, including while the application is paused.
    bool IsPlaying(VoiceId voice) const;

    /// Follows the application's pause state, then lets the output forget finished voices.
    void BeginFrame() override;

    /// Volumes are clamped to [0, 1]; NaN is silence.
    static float ClampVolume(float volume);

private:
    AudioSystem(Engine& engine, std::unique_ptr<AudioBackend> backend, bool hasDevice);

    Engine& engine_;
    std::unique_ptr<AudioBackend> backend_;
    bool hasDevice_;
    bool paused_ = false;
    VoiceId nextVoice_ = 1;
};

}  // namespace engine
