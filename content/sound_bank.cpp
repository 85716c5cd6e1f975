#include "content/sound_bank.h"

#include "engine/audio/audio_clip.h"
#include "engine/platform/background_launch.h"

namespace content {

SoundBank::SoundBank()
    : rendering_(std::async(engine::kBackgroundLaunch, [this] {
          // By GameSound. The short effects first and the long loops (the engine hum, the
          // music) last, so that a bank stopped early waits for a short sound at most.
          std::vector<std::shared_ptr<const engine::AudioClip>> clips(GameSoundInfos().size());
          for (const bool loops : {false, true}) {
              for (const GameSoundInfo& info : GameSoundInfos()) {
                  if (info.loops != loops) {
                      continue;
                  }
                  if (stop_.load(std::memory_order_relaxed)) {
                      return clips;
                  }
                  synth::Buffer sound = MakeGameSound(info.sound);
                  clips.at(static_cast<std::size_t>(info.sound)) = engine::AudioClip::FromFloat(
                      std::move(sound.samples), sound.channels, sound.sampleRate);
              }
          }
          return clips;
      })) {}

SoundBank::~SoundBank() {
    if (rendering_.valid()) {
        stop_.store(true, std::memory_order_relaxed);
        rendering_.wait();
    }
}

std::shared_ptr<const engine::AudioClip> SoundBank::Clip(GameSound sound) {
    if (rendering_.valid()) {
        clips_ = rendering_.get();
    }
    return clips_.at(static_cast<std::size_t>(sound));
}

}  // namespace content
