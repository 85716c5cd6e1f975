/*
 * Imitates a sound device by counting down the seconds each voice has left. A voice plays exactly
 * as long as it has an entry in voices_: Start adds it, and Stop or an Advance that uses up its
 * time erases it.
 */
#include <iterator>
#include <limits>
#include <unordered_map>

#include "engine/audio/audio_backend.h"
#include "engine/audio/audio_clip.h"

namespace engine {

namespace {

class NullAudioBackend : public AudioBackend {
public:
    void Start(VoiceId id, const std::shared_ptr<const AudioClip>& clip, float volume,
               bool loop) override {
        // Infinity less a finite frame time is still infinity, so a looping voice ends only
        // through Stop.
        voices_[id] = {loop ? std::numeric_limits<double>::infinity() : clip->Duration(), volume};
    }
    void Stop(VoiceId id) override { voices_.erase(id); }
    void SetVolume(VoiceId id, float volume) override {
        if (auto it = voices_.find(id); it != voices_.end()) {
            it->second.volume = volume;
        }
    }
    std::optional<float> Volume(VoiceId id) const override {
        auto it = voices_.find(id);
        return it == voices_.end() ? std::nullopt : std::optional<float>(it->second.volume);
    }
    bool IsPlaying(VoiceId id) const override { return voices_.contains(id); }
    void SetPaused(bool paused) override { paused_ = paused; }
    void Advance(double seconds) override {
        if (paused_) {
            return;
        }
        for (auto it = voices_.begin(); it != voices_.end();) {
            it->second.remaining -= seconds;
            // Erasing yields the next iterator, so the loop header does not step. A 0.05 s clip at
            // 0.02 s a frame goes in the third call.
            it = it->second.remaining <= 0.0 ? voices_.erase(it) : std::next(it);
        }
    }
    std::string Describe() const override { return "null"; }

private:
    struct Voice {
        double remaining;  // seconds of unpaused time left
        float volume;
    };
    std::unordered_map<VoiceId, Voice> voices_;
    bool paused_ = false;
};

}  // namespace

std::unique_ptr<AudioBackend> MakeNullAudioBackend() {
    return std::make_unique<NullAudioBackend>();
}

}  // namespace engine
