/*
 * Drives at most one voice of the AudioSystem, whose id is kept in voice_: Play ends the old voice
 * before asking for a new one. A voice that finishes by itself leaves its id behind, so IsPlaying
 * asks the system instead of testing for 0. The system is looked up at the first audible Play and
 * its pointer kept.
 */
#include "engine/audio/audio_source.h"

#include "engine/app/engine.h"
#include "engine/audio/audio_group.h"
#include "engine/scene/scene_object.h"

namespace engine {

AudioSource::~AudioSource() {
    // The engine closes the world before its systems, so the system is still there.
    if (system_) {
        system_->Stop(voice_);
    }
}

void AudioSource::SetClip(std::shared_ptr<const AudioClip> clip) {
    Stop();
    clip_ = std::move(clip);
}

void AudioSource::SetVolume(float volume) {
    volume_ = AudioSystem::ClampVolume(volume);
    if (voice_ != 0 && system_) {
        system_->SetVolume(voice_, volume_);
    }
}

AudioSystem* AudioSource::System() {
    if (!system_) {
        system_ = GetEngine().GetSystem<AudioSystem>();
    }
    // While no system is found, each call looks again, but the error is written once per source.
    if (!system_ && !reportedNoSystem_) {
        reportedNoSystem_ = true;
        GetEngine().GetLog().Error("audio source on \"" + Object().Name() +
                                   "\": the engine has no AudioSystem; nothing plays");
    }
    return system_;
}

void AudioSource::Play() {
    Stop();
    if (!clip_) {
        GetEngine().GetLog().Error("audio source on \"" + Object().Name() +
                                   "\" has no clip to play");
        return;
    }
    if (!Audible()) {
        return;
    }
    if (AudioSystem* system = System()) {
        voice_ = system->Play(clip_, volume_, loop_);
    }
}

void AudioSource::Stop() {
    if (voice_ != 0 && system_) {
        system_->Stop(voice_);
    }
    voice_ = 0;
}

bool AudioSource::IsPlaying() const {
    return system_ && system_->IsPlaying(voice_);
}

bool AudioSource::Audible() const {
    if (!IsActiveAndEnabled()) {
        return false;
    }
    // The walk starts at the source's own object, so a disabled group beside it silences it too.
    for (const Transform* t = &GetTransform(); t; t = t->Parent()) {
        const AudioGroup* group = t->Object().GetComponent<AudioGroup>();
        if (group && !group->Enabled()) {
            return false;
        }
    }
    return true;
}

void AudioSource::PlayIfWanted() {
    // Both the source's and a group's OnEnable come here; the IsPlaying test keeps the second from
    // restarting the sound.
    if (playOnEnable_ && clip_ && !IsPlaying()) {
        Play();
    }
}

void AudioSource::OnEnable() {
    PlayIfWanted();
}
void AudioSource::OnDisable() {
    Stop();
}

}  // namespace engine
