// Particle emission and lifetimes, simulated by the null render system on a headless engine.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/particle_system.h"
#include "engine/render/render_system.h"
#include "engine/scene/world.h"
#include "tests/support/test_engine.h"

namespace {

// Checks how particles are emitted, age and die by stepping a headless engine and then reading the
// particle count and the playing state. A typical test fills in settings, gets a component from
// the fixture's helper, starts it with Play or Emit and advances time with Frames, sixty of which
// make one simulated second. Expected counts can be exact because they follow from rate, lifetime
// and frames alone. The random generator test builds its own engines instead of using the
// fixture's, since it has to choose their seeds.
class ParticleTest : public testing::Test {
protected:
    ParticleTest() { engine->AddSystem(engine::RenderSystem::Null(*engine)); }

    // The component belongs to an object in the world, so the reference must not be used once that
    // object is destroyed.
    engine::ParticleSystem& Make(engine::ParticleSettings settings) {
        return engine.World().CreateObject("sparks").AddComponent<engine::ParticleSystem>(
            std::move(settings));
    }

    test::TestEngine engine;
};

struct EmissionCase {
    std::string name;
    float rate;
    float duration;
    int burst;
    // At 2, 30 frames pass a whole second of particle time; at 0 none passes and only the burst
    // comes out.
    float timeScale;
    int frames;
    int expectedCount;
    bool stillPlaying;
};

TEST_F(ParticleTest, EmitsTheBurstThenTheRateForTheDuration) {
    const std::vector<EmissionCase> cases = {
        {"rate over a second", 10, 1, 0, 1, 60, 10, false},
        {"half way", 10, 1, 0, 1, 30, 5, true},
        {"burst only", 0, 0.5f, 12, 1, 1, 12, true},
        {"burst and rate", 30, 0.5f, 5, 1, 60, 20, false},
        {"scaled time runs out sooner", 10, 1, 0, 2, 30, 10, false},
        {"frozen time emits only the burst", 10, 1, 3, 0, 60, 3, true},
        {"the cap holds", 1000, 1, 50, 1, 60, 40, false},
    };
    for (const EmissionCase& c : cases) {
        engine::ParticleSettings s;
        s.rate = c.rate;
        s.duration = c.duration;
        s.burst = c.burst;
        // Far longer than the longest case, so no particle dies and the count equals the number
        // emitted.
        s.lifetime = 100.0f;
        // Only the last case reaches this: the others emit at most 20 (5 + 30 * 0.5), while it
        // asks for 50 at once and 1000 a second.
        s.maxParticles = 40;
        auto& particles = Make(s);
        // The engine is shared by all cases, so the scale of the case before would otherwise carry
        // over.
        engine->GetTime().SetTimeScale(c.timeScale);
        particles.Play();
        engine.Frames(c.frames);
        EXPECT_EQ(particles.ParticleCount(), c.expectedCount) << c.name;
        EXPECT_EQ(particles.IsPlaying(), c.stillPlaying) << c.name;
        engine.World().Destroy(particles.Object());
    }
}

TEST_F(ParticleTest, ParticlesDieAtTheEndOfTheirLifetime) {
    engine::ParticleSettings s;
    s.lifetime = 0.5f;
    auto& particles = Make(s);
    particles.Emit(5);
    EXPECT_FALSE(particles.IsPlaying());
    EXPECT_TRUE(particles.IsAlive());
    // Half a second is 30 frames. Checking after 29 and 31 avoids depending on which side of the
    // limit frame 30 itself falls.
    engine.Frames(29);
    EXPECT_EQ(particles.ParticleCount(), 5);
    engine.Frames(2);
    EXPECT_EQ(particles.ParticleCount(), 0);
    EXPECT_FALSE(particles.IsAlive());
}

TEST_F(ParticleTest, LoopingEmitsUntilStoppedAndTheRestLiveOn) {
    engine::ParticleSettings s;
    s.looping = true;
    s.duration = 0.1f;
    s.rate = 60.0f;
    s.lifetime = 0.25f;
    auto& particles = Make(s);
    particles.Play();
    engine.Frames(120);
    EXPECT_TRUE(particles.IsPlaying());
    EXPECT_EQ(particles.ParticleCount(), 15);  // a quarter second's worth at 60 a second
    particles.Stop();
    engine.Frames(5);
    EXPECT_TRUE(particles.IsAlive());
    EXPECT_LT(particles.ParticleCount(), 15);
    // With the 5 frames before, 20 have passed since Stop, more than the 15 that the youngest
    // particle can live.
    engine.Frames(15);
    EXPECT_FALSE(particles.IsAlive());
    // Playing again starts a new emission.
    particles.Play();
    engine.Frames(1);
    EXPECT_EQ(particles.ParticleCount(), 1);
}

TEST_F(ParticleTest, InactiveObjectsDoNotSimulate) {
    engine::ParticleSettings s;
    s.lifetime = 0.1f;
    auto& particles = Make(s);
    particles.Emit(3);
    particles.Object().SetActive(false);
    // Five times the 6 frames these particles live, so they would be gone had their age advanced.
    engine.Frames(30);
    EXPECT_EQ(particles.ParticleCount(), 3);
    particles.Object().SetActive(true);
    engine.Frames(30);
    EXPECT_EQ(particles.ParticleCount(), 0);
}

TEST_F(ParticleTest, EmissionDrawsFromTheEnginesRandomGenerator) {
    auto runWithSeed = [](std::uint64_t seed) {
        test::TestEngine e(seed);
        e->AddSystem(engine::RenderSystem::Null(*e));
        engine::ParticleSettings s;
        s.rate = 100.0f;
        auto& p = e.World().CreateObject("p").AddComponent<engine::ParticleSystem>(s);
        p.Play();
        e.Frames(30);
        // The braces evaluate from left to right: the count is read first, then the generator's
        // next value shows how far emission has moved it.
        return std::pair{p.ParticleCount(), e->GetRandom().Next()};
    };
    // Two draws (speed and angle) per particle: the generator ends in the same state for the
    // same seed, and the counts never depend on it.
    EXPECT_EQ(runWithSeed(7), runWithSeed(7));
    EXPECT_EQ(runWithSeed(7).first, runWithSeed(8).first);
    engine::Random expected(7);
    // The count stands for the number emitted, which holds only while no particle has died or been
    // held back by the cap in these 30 frames.
    for (int i = 0; i < 2 * runWithSeed(7).first; ++i) {
        expected.Next();
    }
    EXPECT_EQ(runWithSeed(7).second, expected.Next());
}

TEST_F(ParticleTest, RejectsBadSettingsAndKeepsTheOldOnes) {
    test::LogCapture log(engine->GetLog());
    engine::ParticleSettings good;
    good.rate = 5.0f;
    auto& particles = Make(good);
    const std::vector<std::pair<std::string, engine::ParticleSettings>> bad = [] {
        std::vector<std::pair<std::string, engine::ParticleSettings>> list;
        engine::ParticleSettings s;
        s.lifetime = 0.0f;
        list.emplace_back("lifetime", s);
        // Back to the defaults, so that each entry has a single fault and the log must name that
        // very field.
        s = {};
        s.maxParticles = -1;
        list.emplace_back("maxParticles", s);
        s = {};
        s.minSpeed = 3.0f;
        s.maxSpeed = 1.0f;
        list.emplace_back("minSpeed", s);
        s = {};
        // NaN compares false with everything, so a plain test for a negative rate would let it
        // through.
        s.rate = std::nanf("");
        list.emplace_back("rate", s);
        return list;
    }();
    for (const auto& [field, settings] : bad) {
        particles.SetSettings(settings);
        EXPECT_EQ(particles.Settings().rate, 5.0f) << field;
        EXPECT_TRUE(log.Contains(field)) << field;
        // The constructor has no older settings to fall back on, so it throws where SetSettings
        // logs and carries on.
        EXPECT_THROW(engine::ParticleSystem{settings}, std::invalid_argument) << field;
    }
    particles.Emit(-2);
    EXPECT_TRUE(log.Contains("cannot emit -2"));
}

}  // namespace
