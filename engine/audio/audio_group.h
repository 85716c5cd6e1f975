#pragma once
// Groups the audio sources below its object (the sound effects, the music) so that they can be
// silenced together: turning the group off, by deactivating its object or disabling the group,
// stops every source below it, and they make no sound until it is on again (sources set to
// PlayOnEnable then start again). Main thread only.

#include <vector>

#include "engine/scene/behaviour.h"

namespace engine {

class AudioSource;

class AudioGroup : public Behaviour {
public:
    /// Every source below the group, including silenced ones, depth first.
    std::vector<AudioSource*> Sources() const;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
