/*
 * Turns the group's enable and disable callbacks into PlayIfWanted and Stop calls on the sources
 * below, looked up afresh each time rather than kept.
 */
#include "engine/audio/audio_group.h"

#include "engine/audio/audio_source.h"
#include "engine/scene/scene_object.h"

namespace engine {

std::vector<AudioSource*> AudioGroup::Sources() const {
    return Object().GetComponentsInChildren<AudioSource>(true);
}

void AudioGroup::OnEnable() {
    for (AudioSource* source : Sources()) {
        source->PlayIfWanted();
    }
}

void AudioGroup::OnDisable() {
    for (AudioSource* source : Sources()) {
        source->Stop();
    }
}

}  // namespace engine
