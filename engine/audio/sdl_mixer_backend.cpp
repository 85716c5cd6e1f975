// The SDL_mixer output. Each voice plays on a mixer channel; a channel is reused once its chunk
// has finished, so a voice is still playing only while its channel plays and was last given to
// it. Clips are converted to the device's format once and the converted chunk is kept for as
// long as the clip lives; SDL_mixer's callbacks (which run on the audio thread) are not used.

#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>
#include <cstring>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/audio_backend.h"
#include "engine/audio/audio_clip.h"

namespace engine {

namespace {

constexpr int kFrequency = 44100;
constexpr int kChannels = 2;
constexpr int kChunkFrames = 1024;
constexpr int kMixerChannels = 32;

int MixVolume(float volume) {
    return static_cast<int>(std::lround(volume * MIX_MAX_VOLUME));
}

class SdlMixerBackend : public AudioBackend {
public:
    SdlMixerBackend() {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            throw std::runtime_error(std::string("cannot start SDL audio: ") + SDL_GetError());
        }
        if (Mix_OpenAudio(kFrequency, MIX_DEFAULT_FORMAT, kChannels, kChunkFrames) != 0) {
            std::string error = Mix_GetError();
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            throw std::runtime_error("cannot open the sound device: " + error);
        }
        Mix_QuerySpec(&rate_, &format_, &channels_);
        // Mix_Pause stores the time of the pause in SDL ticks and takes 0 for "not paused", so
        // a pause in the first millisecond after SDL started would be lost.
        while (SDL_GetTicks() == 0) {
            SDL_Delay(1);
        }
        channelVoice_.assign(Mix_AllocateChannels(kMixerChannels), 0);
    }

    ~SdlMixerBackend() override {
        Mix_HaltChannel(-1);
        for (auto& [clip, converted] : chunks_) {
            Mix_FreeChunk(converted.chunk);
        }
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    void Start(VoiceId id, const std::shared_ptr<const AudioClip>& clip, float volume,
               bool loop) override {
        Voice voice{kWaiting, clip, volume, loop};
        // Started while paused, a voice waits for the resume: a channel paused right after it
        // started could already have been mixed to its end.
        if (paused_ || Launch(id, voice)) {
            voices_[id] = std::move(voice);
        }
    }

    void Stop(VoiceId id) override {
        if (auto channel = ChannelOf(id)) {
            Mix_HaltChannel(*channel);
        }
        voices_.erase(id);
    }

    void SetVolume(VoiceId id, float volume) override {
        if (auto it = voices_.find(id); it != voices_.end() && it->second.channel == kWaiting) {
            it->second.volume = volume;
        } else if (auto channel = ChannelOf(id)) {
            Mix_Volume(*channel, MixVolume(volume));
        }
    }

    std::optional<float> Volume(VoiceId id) const override {
        if (auto it = voices_.find(id); it != voices_.end() && it->second.channel == kWaiting) {
            return it->second.volume;
        }
        if (auto channel = ChannelOf(id)) {
            return static_cast<float>(Mix_Volume(*channel, -1)) / MIX_MAX_VOLUME;
        }
        return std::nullopt;
    }

    bool IsPlaying(VoiceId id) const override {
        auto it = voices_.find(id);
        return it != voices_.end() && (it->second.channel == kWaiting || ChannelOf(id));
    }

    void SetPaused(bool paused) override {
        paused_ = paused;
        if (paused) {
            Mix_Pause(-1);
            return;
        }
        Mix_Resume(-1);
        for (auto it = voices_.begin(); it != voices_.end();) {
            const bool lost = it->second.channel == kWaiting && !Launch(it->first, it->second);
            it = lost ? voices_.erase(it) : std::next(it);
        }
    }

    void Advance(double) override {
        std::erase_if(voices_, [this](const auto& entry) { return !IsPlaying(entry.first); });
        std::erase_if(chunks_, [](const auto& entry) {
            if (!entry.second.clip.expired()) {
                return false;
            }
            Mix_FreeChunk(entry.second.chunk);
            return true;
        });
    }

    std::string Describe() const override {
        const char* driver = SDL_GetCurrentAudioDriver();
        return std::string("SDL_mixer on ") + (driver ? driver : "?") + " at " +
               std::to_string(rate_) + " Hz";
    }

private:
    static constexpr int kWaiting = -1;  // the channel of a voice waiting for the resume
    struct Voice {
        int channel;
        std::shared_ptr<const AudioClip> clip;  // keeps the converted chunk alive
        float volume;
        bool loop;
    };
    struct Converted {
        std::weak_ptr<const AudioClip> clip;
        std::vector<Uint8> pcm;  // Mix_QuickLoad_RAW does not own its memory
        Mix_Chunk* chunk;
    };

    /// Puts the voice on a free channel; false when it cannot be heard (no memory or no
    /// channel left).
    bool Launch(VoiceId id, Voice& voice) {
        Mix_Chunk* chunk = ChunkFor(voice.clip);
        const int channel = Mix_GroupAvailable(-1);
        if (!chunk || channel < 0) {
            return false;
        }
        // The volume is set before the chunk starts, so no sample plays at a stale level.
        Mix_Volume(channel, MixVolume(voice.volume));
        if (Mix_PlayChannel(channel, chunk, voice.loop ? -1 : 0) < 0) {
            return false;
        }
        channelVoice_[channel] = id;
        voice.channel = channel;
        return true;
    }

    /// The channel a voice plays on, while it plays there.
    std::optional<int> ChannelOf(VoiceId id) const {
        auto it = voices_.find(id);
        if (it == voices_.end() || it->second.channel == kWaiting) {
            return std::nullopt;
        }
        const int channel = it->second.channel;
        if (channelVoice_[channel] != id || !Mix_Playing(channel)) {
            return std::nullopt;
        }
        return channel;
    }

    Mix_Chunk* ChunkFor(const std::shared_ptr<const AudioClip>& clip) {
        auto it = chunks_.find(clip.get());
        if (it != chunks_.end() && it->second.clip.lock() == clip) {
            return it->second.chunk;
        }
        if (it != chunks_.end()) {  // a freed clip's address, reused by a new one
            Mix_FreeChunk(it->second.chunk);
            chunks_.erase(it);
        }
        SDL_AudioCVT cvt;
        if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, static_cast<Uint8>(clip->Channels()),
                              clip->SampleRate(), format_, static_cast<Uint8>(channels_),
                              rate_) < 0) {
            return nullptr;
        }
        const std::vector<std::int16_t>& samples = clip->Samples();
        const auto bytes = static_cast<int>(samples.size() * sizeof(std::int16_t));
        Converted converted{
            clip, std::vector<Uint8>(static_cast<std::size_t>(bytes) * cvt.len_mult), nullptr};
        std::memcpy(converted.pcm.data(), samples.data(), static_cast<std::size_t>(bytes));
        cvt.buf = converted.pcm.data();
        cvt.len = bytes;
        if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) {
            return nullptr;
        }
        const int length = cvt.needed ? cvt.len_cvt : bytes;
        converted.chunk = Mix_QuickLoad_RAW(converted.pcm.data(), static_cast<Uint32>(length));
        if (!converted.chunk) {
            return nullptr;
        }
        return chunks_.emplace(clip.get(), std::move(converted)).first->second.chunk;
    }

    int rate_ = 0;
    Uint16 format_ = 0;
    int channels_ = 0;
    bool paused_ = false;
    std::vector<VoiceId> channelVoice_;  // the voice each channel was last given to
    std::unordered_map<VoiceId, Voice> voices_;
    std::unordered_map<const AudioClip*, Converted> chunks_;
};

}  // namespace

std::unique_ptr<AudioBackend> MakeSdlMixerBackend() {
    return std::make_unique<SdlMixerBackend>();
}

}  // namespace engine
