#pragma once
// The background music loop, played through MakeGameSound(GameSound::MusicLoop), which also sets
// its loudness. Kept apart from the effects because it is a small piece of music, not a sound.

#include "audio/sound_synth.h"

/// Eight bars of synthwave, stereo, 44100 Hz, looping seamlessly; not yet normalised.
synth::Buffer MakeMusicLoop();
