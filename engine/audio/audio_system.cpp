/*
 * Numbers the voices and forwards requests to the one backend chosen at creation. Volumes are
 * clamped on the way, so a backend receives values in [0, 1]. BeginFrame passes on changes of the
 * pause state and the frame's real time.
 */
#include "engine/audio/audio_system.h"

#include <cmath>
#include <stdexcept>

#include "engine/app/engine.h"
#include "engine/audio/audio_backend.h"
#include "engine/audio/audio_clip.h"

namespace engine {

std::unique_ptr<AudioSystem> AudioSystem::ForDevice(Engine& engine) {
    std::unique_ptr<AudioBackend> backend;
    try {
        backend = MakeSdlMixerBackend();
    } catch (const std::runtime_error& e) {
        engine.GetLog().Warning(std::string("audio: ") + e.what() +
                                "; the game runs without sound");
        return Null(engine);
    }
    engine.GetLog().Info("audio: " + backend->Describe());
    return std::unique_ptr<AudioSystem>(new AudioSystem(engine, std::move(backend), true));
}

std::unique_ptr<AudioSystem> AudioSystem::Null(Engine& engine) {
    return std::unique_ptr<AudioSystem>(new AudioSystem(engine, MakeNullAudioBackend(), false));
}

AudioSystem::AudioSystem(Engine& engine, std::unique_ptr<AudioBackend> backend, bool hasDevice)
    : engine_(engine), backend_(std::move(backend)), hasDevice_(hasDevice) {}

AudioSystem::~AudioSystem() = default;

float AudioSystem::ClampVolume(float volume) {
    // NaN needs its own test because fmin and fmax return the other operand: fmin(1, NaN) is 1,
    // which would be full volume. Otherwise 1.5 gives 1 and -0.2 gives 0.
    return std::isnan(volume) ? 0.0f : std::fmax(0.0f, std::fmin(1.0f, volume));
}

VoiceId AudioSystem::Play(const std::shared_ptr<const AudioClip>& clip, float volume, bool loop) {
    if (!clip) {
        return 0;
    }
    // The id is used up even when the backend finds no channel for the voice; IsPlaying then
    // answers false for it.
    const VoiceId voice = nextVoice_++;
    backend_->Start(voice, clip, ClampVolume(volume), loop);
    return voice;
}

void AudioSystem::Stop(VoiceId voice) {
    if (voice != 0) {
        backend_->Stop(voice);
    }
}

void AudioSystem::SetVolume(VoiceId voice, float volume) {
    if (voice != 0) {
        backend_->SetVolume(voice, ClampVolume(volume));
    }
}

std::string AudioSystem::Describe() const {
    return backend_->Describe();
}

std::optional<float> AudioSystem::VoiceVolume(VoiceId voice) const {
    return backend_->Volume(voice);
}

bool AudioSystem::IsPlaying(VoiceId voice) const {
    return voice != 0 && backend_->IsPlaying(voice);
}

void AudioSystem::BeginFrame() {
    const bool paused = engine_.GetApplication().Paused();
    // The pause state goes out before Advance, so the frame in which a pause begins takes no time
    // off the null output's voices.
    if (paused != paused_) {
        paused_ = paused;
        backend_->SetPaused(paused);
    }
    backend_->Advance(engine_.GetTime().UnscaledDeltaTime());
}

}  // namespace engine
