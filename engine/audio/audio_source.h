#pragma once
// A sound that a scene object plays: a clip, a volume, looping, and play / stop on request.
// Only a source that is active and enabled, and lies under no disabled AudioGroup, makes sound:
// deactivating its object (or one above it) stops it, and Play does nothing while it is
// silenced. Music is a looping source with PlayOnEnable set, so it comes back by itself when
// its object or group is turned on again. Plays through the engine's AudioSystem; main thread
// only.

#include <memory>

#include "engine/audio/audio_system.h"
#include "engine/scene/behaviour.h"

namespace engine {

class AudioClip;

class AudioSource : public Behaviour {
public:
    AudioSource() = default;
    ~AudioSource() override;

    const std::shared_ptr<const AudioClip>& Clip() const { return clip_; }
    /// Stops the source if it is playing.
    void SetClip(std::shared_ptr<const AudioClip> clip);
    float Volume() const { return volume_; }
    /// Clamped to [0, 1]; a playing source changes at once.
    void SetVolume(float volume);
    bool Loop() const { return loop_; }
    /// Takes effect at the next Play.
    void SetLoop(bool loop) { loop_ = loop; }
    bool PlayOnEnable() const { return playOnEnable_; }
    /// Play whenever the source becomes audible (its object or group turned on), unless it is
    /// playing already. Set it while building the object: a source that is already enabled
    /// does not start because of it.
    void SetPlayOnEnable(bool play) { playOnEnable_ = play; }

    /// Starts the clip from its beginning (a playing source restarts). Silenced sources stay
    /// quiet; a source without a clip writes an error line.
    void Play();
    void Stop();
    bool IsPlaying() const;
    /// The voice of the last Play (0: none), for reading what the output does with it.
    VoiceId Voice() const { return voice_; }
    /// Active, enabled and under no disabled AudioGroup.
    bool Audible() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class AudioGroup;
    void PlayIfWanted();
    AudioSystem* System();

    std::shared_ptr<const AudioClip> clip_;
    float volume_ = 1.0f;
    bool loop_ = false;
    bool playOnEnable_ = false;
    AudioSystem* system_ = nullptr;
    bool reportedNoSystem_ = false;
    VoiceId voice_ = 0;
};

}  // namespace engine
