/*
 * Checks sound clips, the sources that play them, the groups that silence them and the two outputs
 * behind them. With the null output a clip's length is measured in engine frames, so those tests
 * step an exact number of frames and need no waiting. The device tests pick a driver through the
 * environment before the audio system is made, and then have to let real time pass. A source plays
 * through a voice, which the tests ask directly when they need to know what reached the output.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <optional>
#include <string>
#include <thread>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_group.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/scene/world.h"
#include "tests/support/test_engine.h"

namespace {

using engine::AudioClip;
using engine::AudioGroup;
using engine::AudioSource;
using engine::AudioSystem;
using engine::SceneObject;

// A mono 440 Hz tone at half amplitude. The length sets the number of samples, for example 0.5 s
// at 22050 a second gives 11025.
std::shared_ptr<const AudioClip> Tone(double seconds, int rate = 22050) {
    std::vector<float> samples(static_cast<std::size_t>(seconds * rate));
    for (std::size_t i = 0; i < samples.size(); ++i) {
        samples[i] = 0.5f * static_cast<float>(std::sin(2 * std::numbers::pi * 440.0 * i / rate));
    }
    return AudioClip::FromFloat(std::move(samples), 1, rate);
}

/// An engine with the null audio output, as headless runs have it.
struct NullAudio : ::testing::Test {
    test::TestEngine engine;
    // Made from the engine, so it has to be declared after it.
    AudioSystem& audio = engine->AddSystem(AudioSystem::Null(*engine));

    AudioSource& Source(const std::string& name, std::shared_ptr<const AudioClip> clip,
                        engine::Transform* parent = nullptr) {
        auto& source = engine.World().CreateObject(name, parent).AddComponent<AudioSource>();
        source.SetClip(std::move(clip));
        return source;
    }
};

TEST(AudioClipTest, RejectsMalformedSamples) {
    struct Case {
        std::size_t samples;
        int channels;
        int rate;
        const char* mentions;
    };
    // The text is what the error message must mention. 101 samples in 2 channels would leave half
    // a frame over, and an empty clip is refused under the same message.
    for (const Case& c : {Case{100, 3, 44100, "3 channels"}, Case{100, 0, 44100, "0 channels"},
                          Case{100, 1, 4000, "4000 Hz"}, Case{100, 2, 400000, "400000 Hz"},
                          Case{101, 2, 44100, "whole frames"}, Case{0, 1, 44100, "whole frames"}}) {
        try {
            AudioClip::FromFloat(std::vector<float>(c.samples), c.channels, c.rate);
            // Reached only if the clip was accepted, which would otherwise pass unnoticed.
            ADD_FAILURE() << "accepted " << c.mentions;
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find(c.mentions), std::string::npos) << e.what();
        }
    }
}

TEST(AudioClipTest, FloatSamplesAreClippedAndRoundedTo16Bits) {
    const std::vector<std::int16_t> raw = {0, 16384, -32768, 32767, -1, 1};
    auto clip = AudioClip::FromInt16(raw, 2, 8000);
    // Six samples in two channels are three frames, and the duration counts frames, not samples.
    EXPECT_EQ(clip->FrameCount(), 3u);
    EXPECT_DOUBLE_EQ(clip->Duration(), 3.0 / 8000);
    EXPECT_EQ(clip->Samples(), raw);
    // Samples are scaled by 32768: 0.5 gives 16384, and 1.0 would give 32768, which is clipped to
    // 32767. The fifth value scales to -0.5 and rounds away from zero to -1.
    const std::vector<float> floats = {0.0f, 0.5f, -1.0f, 1.0f, -0.5f / 32768, 2.0f / 32768};
    EXPECT_EQ(AudioClip::FromFloat(floats, 2, 8000)->Samples(),
              (std::vector<std::int16_t>{0, 16384, -32768, 32767, -1, 2}));
    EXPECT_EQ(AudioClip::ToInt16(1.5f), 32767);
    EXPECT_EQ(AudioClip::ToInt16(-7.0f), -32768);
    // Not-a-number becomes silence; converting it straight to an integer would be undefined.
    EXPECT_EQ(AudioClip::ToInt16(std::nanf("")), 0);
}

TEST_F(NullAudio, ClipPlaysForItsDurationAndPlayRestarts) {
    AudioSource& gem = Source("gem", Tone(0.5));
    EXPECT_FALSE(gem.IsPlaying());
    gem.Play();
    EXPECT_TRUE(gem.IsPlaying());
    engine.Frames(20);  // 0.33 s
    gem.Play();         // from the beginning again: another 0.5 s
    engine.Frames(25);  // 0.75 s after the first start
    // Without a restart the clip would have ended after 30 frames, and 45 have run by now.
    EXPECT_TRUE(gem.IsPlaying());
    engine.Frames(6);  // 0.52 s after the restart
    EXPECT_FALSE(gem.IsPlaying());
}

TEST_F(NullAudio, RealTimeCountsNotScaledTime) {
    AudioSource& flip = Source("flip", Tone(0.2));
    engine->GetTime().SetTimeScale(0.0f);
    flip.Play();
    // 13 frames are about 0.22 s, just over the clip's 0.2 s. With the time scale at 0, a clip
    // that followed scaled time would never end.
    engine.Frames(13);
    EXPECT_FALSE(flip.IsPlaying());
}

TEST_F(NullAudio, LoopingSourcePlaysUntilStopped) {
    AudioSource& music = Source("music", Tone(0.1));
    music.SetLoop(true);
    music.Play();
    // One second, ten times the length of the clip.
    engine.Frames(60);
    EXPECT_TRUE(music.IsPlaying());
    music.Stop();
    EXPECT_FALSE(music.IsPlaying());
}

TEST_F(NullAudio, VolumeChangesReachThePlayingVoice) {
    AudioSource& throttle = Source("throttle", Tone(1.0));
    throttle.SetLoop(true);
    throttle.Play();
    // The engine hum fades by a tenth each frame while the rider brakes.
    for (int i = 0; i < 10; ++i) {
        throttle.SetVolume(throttle.Volume() * 0.9f);
        engine.Frames(1);
    }
    ASSERT_TRUE(throttle.IsPlaying());
    // Asks the voice, not the source, to show that each change got through while playing. Ten
    // steps of 0.9 leave about 0.35, and the -1 makes a missing voice fail.
    EXPECT_NEAR(audio.VoiceVolume(throttle.Voice()).value_or(-1.0f), std::pow(0.9f, 10.0f), 1e-5);

    throttle.SetVolume(2.0f);
    // The volume is kept between 0 and 1.
    EXPECT_EQ(throttle.Volume(), 1.0f);
    throttle.SetVolume(-1.0f);
    EXPECT_EQ(throttle.Volume(), 0.0f);
    throttle.SetVolume(std::nanf(""));
    // The voice was at 0 already and must stay there, so not-a-number never reaches the output.
    EXPECT_EQ(audio.VoiceVolume(throttle.Voice()), std::optional<float>(0.0f));
    throttle.Stop();
    // A stopped source has no voice to ask, which is different from a voice at volume 0.
    EXPECT_EQ(audio.VoiceVolume(throttle.Voice()), std::nullopt);
}

/// Sound effects and music in two container objects, each an audio group.
struct Groups : NullAudio {
    SceneObject& sounds = engine.World().CreateObject("Sounds");
    SceneObject& music = engine.World().CreateObject("Music");
    AudioGroup& soundGroup = sounds.AddComponent<AudioGroup>();
    AudioSource& gem = Source("Gem", Tone(0.5), &sounds.GetTransform());
    AudioSource& throttle = Source("Throttle", Tone(0.5), &sounds.GetTransform());
    AudioSource& song = MakeSong();

    AudioSource& MakeSong() {
        music.AddComponent<AudioGroup>();
        // Built as a scene builds it: PlayOnEnable is set before the source is enabled.
        engine::ObjectTemplate songTemplate{"Song", [](SceneObject& o) {
                                                auto& s = o.AddComponent<AudioSource>();
                                                s.SetClip(Tone(0.1));
                                                s.SetLoop(true);
                                                s.SetPlayOnEnable(true);
                                            }};
        return *engine.World()
                    .Instantiate(songTemplate, &music.GetTransform())
                    .GetComponent<AudioSource>();
    }
};

TEST_F(Groups, MusicStartsByItselfAndComesBackWithItsGroup) {
    EXPECT_TRUE(song.IsPlaying());
    music.SetActive(false);
    EXPECT_FALSE(song.IsPlaying());
    // Asking while the container is inactive has no effect.
    song.Play();
    EXPECT_FALSE(song.IsPlaying());
    music.SetActive(true);
    // The song returns because it is set to play when enabled. The source tests below show that a
    // Play made while silenced is not kept for later.
    EXPECT_TRUE(song.IsPlaying());
    EXPECT_TRUE(gem.Audible());  // the other group is untouched
}

TEST_F(Groups, DeactivatingTheContainerSilencesItsSourcesUntilItIsBack) {
    gem.Play();
    throttle.SetLoop(true);
    throttle.Play();
    sounds.SetActive(false);
    EXPECT_FALSE(gem.IsPlaying());
    EXPECT_FALSE(throttle.IsPlaying());
    // A request made while the container is inactive is dropped, not queued.
    gem.Play();
    engine.Frames(1);
    EXPECT_FALSE(gem.IsPlaying());
    EXPECT_TRUE(song.IsPlaying());

    sounds.SetActive(true);
    // The throttle was looping when it was silenced and still does not return by itself, as it was
    // not set to play on enabling.
    EXPECT_FALSE(throttle.IsPlaying());  // plain sources wait to be asked again
    gem.Play();
    EXPECT_TRUE(gem.IsPlaying());
}

TEST_F(Groups, DisablingTheGroupSilencesWithoutDeactivatingObjects) {
    gem.Play();
    // Switches off just the group component, so the objects below remain active in the hierarchy
    // but cannot be heard.
    soundGroup.SetEnabled(false);
    EXPECT_FALSE(gem.IsPlaying());
    EXPECT_TRUE(gem.Object().ActiveInHierarchy());
    gem.Play();
    EXPECT_FALSE(gem.IsPlaying());
    soundGroup.SetEnabled(true);
    // Enabling the group makes playing possible again, but the sound has to be asked for.
    gem.Play();
    EXPECT_TRUE(gem.IsPlaying());
}

TEST_F(NullAudio, SourceOnAnInactiveObjectOrDisabledDoesNotPlay) {
    AudioSource& brake = Source("brake", Tone(0.5));
    brake.Object().SetActive(false);
    brake.Play();
    EXPECT_FALSE(brake.IsPlaying());
    // The object is active again here, so the disabled source is the only thing left that can
    // prevent playing.
    brake.Object().SetActive(true);
    brake.SetEnabled(false);
    brake.Play();
    EXPECT_FALSE(brake.IsPlaying());
}

TEST_F(NullAudio, DestroyingASourceStopsItsVoice) {
    AudioSource& explode = Source("explode", Tone(1.0));
    explode.Play();
    // The id is kept because the source is about to be destroyed and must not be asked afterwards.
    const engine::VoiceId voice = explode.Voice();
    engine.World().Destroy(explode.Object());
    engine.Frames(1);
    EXPECT_FALSE(audio.IsPlaying(voice));
}

TEST_F(NullAudio, PlayWithoutAClipIsReported) {
    test::LogCapture log(engine->GetLog());
    AudioSource& button = Source("Button", nullptr);
    button.Play();
    EXPECT_FALSE(button.IsPlaying());
    // The message names the object, so the source without a clip can be found in the scene.
    EXPECT_TRUE(log.Contains("\"Button\" has no clip"));
}

TEST(AudioSourceTest, WithoutAnAudioSystemNothingPlaysAndItIsSaidOnce) {
    test::TestEngine engine;
    test::LogCapture log(engine->GetLog());
    auto& source = engine.World().CreateObject("Unlock").AddComponent<AudioSource>();
    source.SetClip(Tone(0.1));
    source.Play();
    source.Play();
    EXPECT_FALSE(source.IsPlaying());
    // Play was called twice but may be reported once only, or a game without sound would fill its
    // log.
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Lines()[0].message.find("no AudioSystem"), std::string::npos);
}

TEST_F(NullAudio, PauseHoldsPlayingSoundsUntilResume) {
    AudioSource& gem = Source("gem", Tone(0.25));
    gem.Play();
    engine::FrameInput pause;
    pause.pause = true;
    engine.Frame(pause);
    EXPECT_TRUE(audio.Paused());
    // One second of frames, four times the clip's length. The sound must not advance while paused.
    engine.Frames(60);
    EXPECT_TRUE(gem.IsPlaying());
    engine::FrameInput resume;
    resume.resume = true;
    engine.Frame(resume);
    EXPECT_FALSE(audio.Paused());
    // About 0.27 s after the resume, just over the 0.25 s that were still to play.
    engine.Frames(16);
    EXPECT_FALSE(gem.IsPlaying());
}

/// Sets an environment variable for the life of the object.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // The old value is copied, as setenv may invalidate the pointer. The name is kept as a
        // bare pointer and must outlive the object, which string literals do.
        if (const char* old = std::getenv(name)) {
            old_ = old;
        }
        setenv(name, value, 1);
    }
    ~ScopedEnv() {
        if (old_) {
            setenv(name_, old_->c_str(), 1);
        } else {
            // A variable that was not set before is removed again, not left behind empty.
            unsetenv(name_);
        }
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(AudioDeviceTest, DummyDevicePlaysStopsAndPauses) {
    // Must come before the audio system is made, because SDL looks at this variable when it picks
    // its driver.
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    test::TestEngine engine;
    AudioSystem& audio = engine->AddSystem(AudioSystem::ForDevice(*engine));
    ASSERT_TRUE(audio.HasDevice()) << audio.Describe();
    EXPECT_NE(audio.Describe().find("dummy"), std::string::npos);

    auto& music = engine.World().CreateObject("music").AddComponent<AudioSource>();
    music.SetClip(Tone(0.2, 11025));  // converted to the device's rate and channels
    music.SetLoop(true);
    music.SetVolume(0.5f);
    music.Play();
    EXPECT_TRUE(music.IsPlaying());
    // Allows a difference of 1/128, while the null output was held to a much closer match.
    EXPECT_NEAR(audio.VoiceVolume(music.Voice()).value_or(-1.0f), 0.5f, 1.0f / 128);
    music.SetVolume(0.25f);
    EXPECT_NEAR(audio.VoiceVolume(music.Voice()).value_or(-1.0f), 0.25f, 1.0f / 128);

    engine::FrameInput pause;
    pause.pause = true;
    engine.Frame(pause);
    EXPECT_TRUE(audio.Paused());
    // A paused sound still counts as playing, the same as with the null output.
    EXPECT_TRUE(music.IsPlaying());
    engine::FrameInput resume;
    resume.resume = true;
    engine.Frame(resume);
    EXPECT_FALSE(audio.Paused());
    music.Stop();
    EXPECT_FALSE(music.IsPlaying());
}

TEST(AudioDeviceTest, ClipsEndAsTheDeviceConsumesThemButNotWhilePaused) {
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    test::TestEngine engine;
    AudioSystem& audio = engine->AddSystem(AudioSystem::ForDevice(*engine));
    ASSERT_TRUE(audio.HasDevice()) << audio.Describe();
    // Frames alone would rush by, but the device uses up samples in real time. So this runs frames
    // with short sleeps until the condition holds or the time is up.
    auto runFor = [&](std::chrono::milliseconds span, auto&& until) {
        const auto end = std::chrono::steady_clock::now() + span;
        while (std::chrono::steady_clock::now() < end && !until()) {
            engine.Frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    };
    auto& explode = engine.World().CreateObject("explode").AddComponent<AudioSource>();
    explode.SetClip(Tone(0.3));
    explode.Play();
    engine::FrameInput pause;
    pause.pause = true;
    engine.Frame(pause);
    // Played while paused, a sound waits for the resume.
    auto& gem = engine.World().CreateObject("gem").AddComponent<AudioSource>();
    gem.SetClip(Tone(0.02));
    gem.SetVolume(0.5f);
    gem.Play();
    // The waiting sound already reports its volume, here exactly as it was set.
    EXPECT_EQ(audio.VoiceVolume(gem.Voice()), std::optional<float>(0.5f));
    // Long enough for both the 0.3 s and the 0.02 s clip to end if the pause did not hold them.
    runFor(std::chrono::milliseconds(700), [] { return false; });  // longer than both clips
    EXPECT_TRUE(explode.IsPlaying());
    EXPECT_TRUE(gem.IsPlaying());

    engine::FrameInput resume;
    resume.resume = true;
    engine.Frame(resume);
    EXPECT_NEAR(audio.VoiceVolume(gem.Voice()).value_or(-1.0f), 0.5f, 1.0f / 128);
    // Ten seconds is only the upper limit; the loop ends as soon as both sounds have finished.
    runFor(std::chrono::seconds(10), [&] { return !gem.IsPlaying() && !explode.IsPlaying(); });
    EXPECT_FALSE(gem.IsPlaying());
    EXPECT_FALSE(explode.IsPlaying());
}

TEST(AudioDeviceTest, UnusableDeviceFallsBackToTheNullOutputWithOneWarning) {
    // A driver name that SDL does not know makes opening the device fail.
    ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
    test::TestEngine engine;
    test::LogCapture log(engine->GetLog());
    AudioSystem& audio = engine->AddSystem(AudioSystem::ForDevice(*engine));
    EXPECT_FALSE(audio.HasDevice());
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].kind, engine::LogKind::Warning);
    EXPECT_NE(log.Lines()[0].message.find("without sound"), std::string::npos);

    auto& gem = engine.World().CreateObject("gem").AddComponent<AudioSource>();
    gem.SetClip(Tone(0.1));
    gem.Play();
    // Sounds still count as playing without a device, so code that waits for them behaves the
    // same.
    EXPECT_TRUE(gem.IsPlaying());
}

}  // namespace
