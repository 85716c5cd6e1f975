#pragma once
// The game's synthesised sounds, rendered once per process on a worker thread that starts with
// the game, so the start screen stands while they are made and the step to the menu does not
// wait for them. Rendering is pure computation (audio/game_sounds.h): the worker touches nothing
// else, and turns each sound into its clip as soon as it is made, so that only one sound's
// floats are held at a time. Every build of the game scene takes its clips from here (they never change, so the builds
// share them); Clip waits for the worker when it has not finished yet. A bank that goes before
// any clip was asked for (a run that ends on the start screen) stops the worker after the sound
// it is making. Main thread only, apart from the worker.

#include <atomic>
#include <future>
#include <memory>
#include <vector>

#include "audio/game_sounds.h"

namespace engine {
class AudioClip;
}

namespace content {

class SoundBank {
public:
    /// Starts rendering every GameSound.
    SoundBank();
    /// Stops the worker after its current sound and waits for it.
    ~SoundBank();
    SoundBank(const SoundBank&) = delete;
    SoundBank& operator=(const SoundBank&) = delete;

    /// The sound's clip, waiting for the worker the first time.
    std::shared_ptr<const engine::AudioClip> Clip(GameSound sound);

private:
    std::atomic<bool> stop_{false};  // read by the worker between sounds
    std::future<std::vector<std::shared_ptr<const engine::AudioClip>>> rendering_;
    std::vector<std::shared_ptr<const engine::AudioClip>> clips_;  // by GameSound, once made
};

}  // namespace content
