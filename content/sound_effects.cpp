#include "content/sound_effects.h"

#include <string>
#include <utility>

#include "audio/game_sounds.h"
#include "audio/sounds_manager.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

namespace content {

SoundsManager& AddSoundEffects(engine::SceneObject& object) {
    object.SetTag("SoundsManager");
    auto& sounds = object.AddComponent<SoundsManager>();
    const struct {
        engine::AudioSource* SoundsManager::*field;
        GameSound sound;
    } effects[] = {{&SoundsManager::Gem, GameSound::GemChime},
                   {&SoundsManager::Throttle, GameSound::EngineHum},
                   {&SoundsManager::Brake, GameSound::Brake},
                   {&SoundsManager::Explode, GameSound::Explosion},
                   {&SoundsManager::Button, GameSound::ButtonClick},
                   {&SoundsManager::Unlock, GameSound::UnlockFanfare},
                   {&SoundsManager::Flip, GameSound::FlipWhoosh},
                   {&SoundsManager::BackToMenu, GameSound::BackToMenu}};
    for (const auto& effect : effects) {
        const GameSoundInfo& info = InfoOf(effect.sound);
        synth::Buffer buffer = MakeGameSound(effect.sound);
        engine::SceneObject& child =
            object.GetWorld().CreateObject(std::string(info.name), &object.GetTransform());
        auto& source = child.AddComponent<engine::AudioSource>();
        source.SetClip(engine::AudioClip::FromFloat(std::move(buffer.samples), buffer.channels,
                                                    buffer.sampleRate));
        source.SetLoop(info.loops);
        sounds.*effect.field = &source;
    }
    return sounds;
}

}  // namespace content
