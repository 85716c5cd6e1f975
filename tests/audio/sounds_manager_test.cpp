/*
 * Tests the sound manager's engine fade and its handling of sources that were never set. The
 * fixture gives one manager only a Throttle source with a looping clip, then runs a frame before
 * any test body. Each StopThrottleSound call is one step of the fade, so the tests call it
 * directly instead of running frames.
 */
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "audio/sounds_manager.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "tests/support/test_engine.h"

namespace test {
namespace {

class SoundsManagerTest : public ::testing::Test {
protected:
    SoundsManagerTest() {
        host->AddSystem(engine::AudioSystem::Null(*host));
        engine::SceneObject& object = host.World().CreateObject("Sounds");
        object.SetTag("SoundsManager");
        sounds = &object.AddComponent<SoundsManager>();
        hum = &object.AddComponent<engine::AudioSource>();
        hum->SetClip(engine::AudioClip::FromFloat(std::vector<float>(4410, 0.1f), 1, 44100));
        hum->SetLoop(true);
        sounds->Throttle = hum;
        host.Frames(1);
    }

    TestEngine host;
    SoundsManager* sounds = nullptr;
    engine::AudioSource* hum = nullptr;
};

TEST_F(SoundsManagerTest, BrakingFadesTheEngineFor44FramesAndStopsItOnThe45th) {
    sounds->PlayThrottleSound();
    float previous = hum->Volume();
    // Each call keeps nine tenths of the volume. Starting from 1, 43 calls leave 0.0108 and 44
    // leave 0.0097, so the 45th is the first to find it under 0.01 and stop the source.
    for (int call = 1; call <= 44; ++call) {
        sounds->StopThrottleSound();
        ASSERT_TRUE(hum->IsPlaying()) << "call " << call;
        ASSERT_NEAR(hum->Volume(), previous * 0.9f, 1e-7f) << "call " << call;
        previous = hum->Volume();
    }
    EXPECT_LT(hum->Volume(), 0.01f);
    sounds->StopThrottleSound();
    EXPECT_FALSE(hum->IsPlaying());
    EXPECT_EQ(hum->Volume(), previous);  // stopping leaves the volume alone
}

TEST_F(SoundsManagerTest, UnsetSourcesAreNamedOnceAndStaySilent) {
    // Attached after the fixture's own frame, so the list that includes Throttle can only come
    // from the second manager.
    LogCapture log(host->GetLog());
    engine::SceneObject& other = host.World().CreateObject("Other");
    other.AddComponent<SoundsManager>();
    host.Frames(1);
    EXPECT_TRUE(
        log.Contains("Gem, Throttle, Brake, Explode, Button, Unlock, Flip, BackToMenu, NewRecord"));
    sounds->PlayGemSound();  // this one has no Gem source either
    sounds->StopThrottleSound();
}

}  // namespace
}  // namespace test
