#pragma once
// The one player of the game's sound effects: an audio source per effect, each started on request
// by the riding, pickup and shop code. Its only logic is the frame-by-frame fade of the engine
// sound while the rider brakes. A behaviour on the scene object tagged "SoundsManager"; the
// sources are scene references (usually on children of that object) and are not owned. Main
// thread only.

#include "engine/scene/behaviour.h"

namespace engine {
class AudioSource;
}

class SoundsManager : public engine::Behaviour {
public:
    engine::AudioSource* Gem = nullptr;
    /// The engine hum: looping, faded out while braking.
    engine::AudioSource* Throttle = nullptr;
    engine::AudioSource* Brake = nullptr;
    engine::AudioSource* Explode = nullptr;
    engine::AudioSource* Button = nullptr;
    engine::AudioSource* Unlock = nullptr;
    engine::AudioSource* Flip = nullptr;
    engine::AudioSource* BackToMenu = nullptr;
    /// Played in place of BackToMenu when the race beat the best score.
    engine::AudioSource* NewRecord = nullptr;

    /// Writes one error line naming the sources the scene left unset; those stay silent.
    void Start() override;

    // Each starts its source from the beginning (a playing source restarts).
    void PlayGemSound();
    void PlayThrottleSound();
    /// One step of the engine-sound fade: above 0.01 the volume drops by a tenth; otherwise the
    /// source stops, keeping its volume. From full volume: 44 steps of fading, stopped on the
    /// 45th. Meant to be called once per braking frame.
    void StopThrottleSound();
    void PlayBrakeSound();
    void PlayExplodeSound();
    void PlayButtonSound();
    void PlayUnlockedSound();
    void PlayFlipSound();
    void PlayBackToMenuSound();
    void PlayNewRecordSound();
};
