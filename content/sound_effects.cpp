/*
 * Builds the effect sources from a table that pairs a SoundsManager pointer with a GameSound, so
 * clip, loop flag and pointer are set in one pass. The new-record source and the clip tables come
 * after that pass because they read the pointers it filled. SoundsContainerOf later finds the
 * group again by the name the builder gave it.
 */
#include "content/sound_effects.h"

#include <stdexcept>
#include <string>
#include <utility>

#include "audio/clip_tables.h"
#include "audio/game_sounds.h"
#include "audio/sounds_manager.h"
#include "content/button_click_sound.h"
#include "content/sound_bank.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_group.h"
#include "engine/audio/audio_source.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

namespace content {

namespace {
constexpr const char* kContainer = "SoundsContainer";
}  // namespace

SoundsManager& AddSoundEffects(engine::SceneObject& object, SoundBank& clips) {
    object.SetTag("SoundsManager");
    auto& sounds = object.AddComponent<SoundsManager>();
    engine::SceneObject& container =
        object.GetWorld().CreateObject(kContainer, &object.GetTransform());
    container.AddComponent<engine::AudioGroup>();
    // The pointer to member picks the slot the loop fills, so an effect with a source of its own
    // needs a SoundsManager field and a row here.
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
        engine::SceneObject& child =
            object.GetWorld().CreateObject(std::string(info.name), &container.GetTransform());
        auto& source = child.AddComponent<engine::AudioSource>();
        // The first call blocks until the bank has rendered its sounds; later calls return at
        // once.
        source.SetClip(clips.Clip(effect.sound));
        source.SetLoop(info.loops);
        sounds.*effect.field = &source;
    }
    // The game-over screen's two jingles, the usual one and the record's, which plays in its
    // place, share one object.
    auto& record = sounds.BackToMenu->Object().AddComponent<engine::AudioSource>();
    record.SetClip(clips.Clip(GameSound::NewRecord));
    sounds.NewRecord = &record;

    // The template framework's buttons and dialogs click through it.
    object.AddComponent<GameButtonClick>();
    auto& buttonSounds = object.AddComponent<ButtonSound>();
    // Read back from the sources, so both use the same clips. Order is the index: 0 the click, 1
    // the unlock fanfare.
    buttonSounds.audioClips = {sounds.Button->Clip(), sounds.Unlock->Clip()};
    object.AddComponent<OtherSound>().audioClips = {sounds.Gem->Clip()};
    return sounds;
}

engine::SceneObject& SoundsContainerOf(SoundsManager& sounds) {
    // The lookup is by name, so a group renamed after building ends in the throw below.
    engine::Transform* container = sounds.GetTransform().FindChild(kContainer);
    if (!container) {
        throw std::logic_error("SoundsContainerOf: \"" + sounds.Object().Name() +
                               "\" was not made by AddSoundEffects");
    }
    return container->Object();
}

}  // namespace content
