#pragma once
// The game's sound effects and music loop, synthesised at start from code (the game ships no
// sample files). Each call renders one clip from scratch, the same samples on every run; all ten
// together take about a tenth of a second on a desktop core, most of it the music. Pure
// functions: any thread may call them, also several at once.
//
// Loudness, so the sounds sit together without a mixer:
// - effects: active RMS -14 dBFS (the 10 ms blocks within 20 dB of the loudest one), so that a
//   click and an explosion feel equally present; the engine hum, a drone heard under everything
//   else while riding, sits at -15.5 dBFS; all effects stay within -16..-12 dBFS;
// - music: -20 dBFS RMS, a bed under the effects;
// - every clip peaks at -1 dBFS or below, so nothing clips, even after resampling.
// One-shot clips start and end at silence; the engine hum and the music loop seamlessly.

#include <span>
#include <string_view>

#include "audio/sound_synth.h"

enum class GameSound {
    EngineHum,      // loop: the motorbike engine while the motors drive
    Brake,          // tyre screech
    GemChime,       // a gem is collected
    Explosion,      // the rider crashes
    ButtonClick,    // a UI button is pressed
    UnlockFanfare,  // a bike or theme is bought
    FlipWhoosh,     // a full rotation in the air
    BackToMenu,     // the game-over screen after a crash
    NewRecord,      // the game-over screen after a race that beat the best score
    MusicLoop,      // loop: background music
};

struct GameSoundInfo {
    GameSound sound;
    /// File-name friendly name, e.g. "gem_chime".
    std::string_view name;
    /// Made to play looped: the last sample runs on into the first.
    bool loops;
    synth::Loudness loudness;
};

/// Every game sound, in the order of the enumeration.
std::span<const GameSoundInfo> GameSoundInfos();
const GameSoundInfo& InfoOf(GameSound sound);

/// Renders the clip at 44100 Hz: mono, except the stereo music loop.
synth::Buffer MakeGameSound(GameSound sound);
