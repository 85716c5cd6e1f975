/*
 * Forwards each play request to its audio source and skips sources that are null, so a scene may
 * leave some unset. The throttle fade keeps no state here: its progress is the source's own
 * volume.
 */
#include "audio/sounds_manager.h"

#include <string>
#include <utility>

#include "engine/app/engine.h"
#include "engine/audio/audio_source.h"

namespace {
void PlayIfSet(engine::AudioSource* source) {
    if (source) {
        source->Play();
    }
}
}  // namespace

void SoundsManager::Start() {
    // A source added to the class needs a row here too, or its absence goes unreported.
    const std::pair<const char*, engine::AudioSource*> sources[] = {
        {"Gem", Gem},         {"Throttle", Throttle},     {"Brake", Brake},
        {"Explode", Explode}, {"Button", Button},         {"Unlock", Unlock},
        {"Flip", Flip},       {"BackToMenu", BackToMenu}, {"NewRecord", NewRecord}};
    std::string missing;
    for (const auto& [name, source] : sources) {
        if (!source) {
            // The first name goes in bare and later ones bring their comma: Gem and Flip unset
            // give "Gem, Flip".
            missing += missing.empty() ? name : std::string(", ") + name;
        }
    }
    if (!missing.empty()) {
        GetEngine().GetLog().Error("SoundsManager: no audio source set for " + missing +
                                   "; these effects stay silent");
    }
}

void SoundsManager::PlayGemSound() {
    PlayIfSet(Gem);
}
void SoundsManager::PlayThrottleSound() {
    PlayIfSet(Throttle);
}

void SoundsManager::StopThrottleSound() {
    if (!Throttle) {
        return;
    }
    const float volume = Throttle->Volume();
    // Each step keeps nine tenths, 1.0 to 0.9 to 0.81, which alone would approach zero without a
    // definite end, so this threshold decides when to stop.
    if (volume > 0.01f) {
        Throttle->SetVolume(volume + (0.0f - volume) * 0.1f);
        return;
    }
    Throttle->Stop();
}

void SoundsManager::PlayBrakeSound() {
    PlayIfSet(Brake);
}
void SoundsManager::PlayExplodeSound() {
    PlayIfSet(Explode);
}
void SoundsManager::PlayButtonSound() {
    PlayIfSet(Button);
}
void SoundsManager::PlayUnlockedSound() {
    PlayIfSet(Unlock);
}
void SoundsManager::PlayFlipSound() {
    PlayIfSet(Flip);
}
void SoundsManager::PlayBackToMenuSound() {
    PlayIfSet(BackToMenu);
}

void SoundsManager::PlayNewRecordSound() {
    PlayIfSet(NewRecord);
}
