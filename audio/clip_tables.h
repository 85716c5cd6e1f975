#pragma once
// Clip tables that the scene fills for scene buttons and events to pick from; the game's own
// code plays nothing from them (SoundsManager plays its sources). Each is a behaviour holding one
// shared clip per entry of its Type, indexed by the Type's value. Main thread only.

#include <array>
#include <memory>

#include "engine/audio/audio_clip.h"
#include "engine/scene/behaviour.h"

class ButtonSound : public engine::Behaviour {
public:
    enum class Type { Def = 0, Gratz = 1 };
    std::array<std::shared_ptr<const engine::AudioClip>, 2> audioClips;
};

class OtherSound : public engine::Behaviour {
public:
    enum class Type { CoinCollected = 0 };
    std::array<std::shared_ptr<const engine::AudioClip>, 1> audioClips;
};
