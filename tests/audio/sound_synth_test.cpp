/*
 * Checks the synthesiser's parts one by one, from oscillators, filters, envelope and noise up to
 * whole notes, mixing, loops and loudness. SineLine makes a known input, while Rms and
 * ToneAmplitude measure what comes out, so several tests compare a measured level with one worked
 * out by hand. Oscillators, filters and noise sources carry state from sample to sample, so the
 * tests make fresh ones and run them in order. Random parts are seeded, which lets streams and
 * notes be compared exactly.
 */
#include "audio/sound_synth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <stdexcept>
#include <vector>

namespace {

using namespace synth;

constexpr double kTwoPi = 2.0 * std::numbers::pi;

std::vector<float> SineLine(double frequency, double seconds, float amplitude = 1.0f) {
    std::vector<float> line(Samples(seconds));
    for (std::size_t i = 0; i < line.size(); ++i) {
        // The product is already a double when it is divided by the sample rate, so no integer
        // division can flatten the phase.
        line[i] = amplitude * static_cast<float>(std::sin(kTwoPi * frequency * i / kSampleRate));
    }
    return line;
}

// The line must not be empty, as the sum is divided by its length.
double Rms(std::span<const float> line) {
    double sum = 0.0;
    for (float s : line) {
        sum += static_cast<double>(s) * s;
    }
    return std::sqrt(sum / static_cast<double>(line.size()));
}

// Amplitude of the sinusoid at `frequency` in `line` (Hann-windowed single DFT bin).
double ToneAmplitude(std::span<const float> line, double frequency) {
    double re = 0.0, im = 0.0, windowSum = 0.0;
    for (std::size_t i = 0; i < line.size(); ++i) {
        // The window falls to zero at both ends, so a strong tone leaks little into the bin of a
        // distant weak one. It needs at least two samples, since it divides by the length less
        // one.
        const double w = 0.5 - 0.5 * std::cos(kTwoPi * i / (line.size() - 1));
        const double angle = kTwoPi * frequency * i / kSampleRate;
        re += w * line[i] * std::cos(angle);
        im += w * line[i] * std::sin(angle);
        windowSum += w;
    }
    // Taking both the cosine and the sine part makes the result independent of the tone's phase. A
    // tone of amplitude A correlates to A/2 of the window's sum, hence the factor of two.
    return 2.0 * std::hypot(re, im) / windowSum;
}

TEST(SynthOscillator, BandLimitedSawAndSquareKeepAliasesFarBelowTheTone) {
    // At 3100 Hz the 11th harmonic (34.1 kHz) folds back to 10 kHz, which is no harmonic of the
    // tone. A naive saw has it at -21 dB from the fundamental.
    for (Wave wave : {Wave::Saw, Wave::Square}) {
        Oscillator oscillator(wave);
        std::vector<float> line(kSampleRate);
        for (float& s : line) {
            s = oscillator.Next(3100.0);
        }
        // The ratio cancels the wave's own level. The limit of -40 dB allows the alias a hundredth
        // of the fundamental's amplitude.
        const double alias = ToneAmplitude(line, 10000.0) / ToneAmplitude(line, 3100.0);
        EXPECT_LT(GainToDb(static_cast<float>(alias)), -40.0f) << static_cast<int>(wave);
        EXPECT_LT(*std::max_element(line.begin(), line.end()), 1.2f);
    }
}

TEST(SynthOscillator, SineAndTriangleStartAtZeroRising) {
    for (Wave wave : {Wave::Sine, Wave::Triangle}) {
        Oscillator oscillator(wave);
        // The first call has to return the value at phase zero, before the phase moves on, so a
        // note begins without a step.
        EXPECT_EQ(oscillator.Next(440.0), 0.0f);
        EXPECT_GT(oscillator.Next(440.0), 0.0f);
    }
}

TEST(SynthOscillator, SineIsASine) {
    Oscillator oscillator(Wave::Sine);
    const std::vector<float> expected = SineLine(441.0, 0.01);  // a whole number of samples a cycle
    for (std::size_t i = 0; i < expected.size(); ++i) {
        ASSERT_NEAR(oscillator.Next(441.0), expected[i], 1e-6) << "sample " << i;
    }
}

// One tone sent through one filter, with the inclusive limits for the gain it should come out
// with.
struct FilterCase {
    const char* name;
    // Holds the filter itself, state included. A std::function can be called through a const
    // reference even when its target changes, so the table of cases can be const.
    std::function<float(float)> filter;
    double toneHz;
    double minGain;
    double maxGain;
};

TEST(SynthFilter, PassesAndStopsTheRightBands) {
    // Every call builds a separate filter inside the returned lambda, so no case inherits
    // another's state. The lambda is mutable because Process runs on the captured copy.
    auto svf = [](Svf::Mode mode) {
        return [f = Svf(mode, 1000.0)](float x) mutable { return f.Process(x); };
    };
    auto onePole = [](OnePole::Mode mode) {
        return [f = OnePole(mode, 1000.0)](float x) mutable { return f.Process(x); };
    };
    // The limits follow the filters' slopes. Three octaves above a 1000 Hz cutoff, a second-order
    // low-pass leaves about 1/64 or 0.016, under the 0.02 allowed, but a one-pole leaves about
    // 1/8, so it gets 0.2.
    const std::vector<FilterCase> cases{
        {"svf low-pass, low tone", svf(Svf::Mode::LowPass), 100.0, 0.98, 1.02},
        {"svf low-pass, high tone", svf(Svf::Mode::LowPass), 8000.0, 0.0, 0.02},
        {"svf high-pass, low tone", svf(Svf::Mode::HighPass), 100.0, 0.0, 0.02},
        {"svf high-pass, high tone", svf(Svf::Mode::HighPass), 8000.0, 0.98, 1.02},
        {"svf band-pass, centre", svf(Svf::Mode::BandPass), 1000.0, 0.98, 1.02},
        {"svf band-pass, far", svf(Svf::Mode::BandPass), 8000.0, 0.0, 0.2},
        {"one-pole low-pass, low tone", onePole(OnePole::Mode::LowPass), 100.0, 0.98, 1.0},
        {"one-pole low-pass, high tone", onePole(OnePole::Mode::LowPass), 8000.0, 0.0, 0.2},
        {"one-pole high-pass, low tone", onePole(OnePole::Mode::HighPass), 100.0, 0.0, 0.15},
    };
    for (const FilterCase& c : cases) {
        std::vector<float> line = SineLine(c.toneHz, 0.5);
        for (float& s : line) {
            s = c.filter(s);
        }
        // Only the second half is measured, after the filter's response to the sudden start has
        // died away. That quarter of a second holds whole cycles of every tone used, 25 of them at
        // 100 Hz.
        const std::span<const float> settled(line.begin() + std::ssize(line) / 2, line.end());
        // A sine of amplitude 1 has an RMS of sqrt(0.5), so an untouched tone gives a gain of 1.
        const double gain = Rms(settled) / std::sqrt(0.5);
        EXPECT_GE(gain, c.minGain) << c.name;
        EXPECT_LE(gain, c.maxGain) << c.name;
    }
}

TEST(SynthFilter, SvfStaysStableWhileItsCutoffSweepsEverySample) {
    Svf filter(Svf::Mode::LowPass, 20.0, 8.0);
    Noise noise(1);
    float peak = 0.0f;
    for (std::size_t i = 0; i < Samples(1.0); ++i) {
        // The cutoff climbs from 20 Hz towards 20 kHz within one second and is set before every
        // sample, so the filter's state must survive a change of coefficients at each step.
        filter.SetCutoff(Glide(20.0, 20000.0, static_cast<double>(i) / kSampleRate, 1.0));
        peak = std::max(peak, std::abs(filter.Process(noise.Next())));
    }
    EXPECT_TRUE(std::isfinite(peak));
    EXPECT_LT(peak, 20.0f);
}

TEST(SynthEnvelope, AdsrFollowsItsStages) {
    // The values are attack time, decay time, sustain level and release time. With a gate of 0.3 s
    // the level rises to 1 at 0.01, falls to 0.5 at 0.11, holds until 0.3 and reaches zero at 0.5.
    const Adsr adsr{0.01, 0.1, 0.5f, 0.2};
    const double gate = 0.3;
    struct Case {
        double t;
        float level;
    };
    for (Case c : std::initializer_list<Case>{{-0.1, 0.0f},
                                              {0.0, 0.0f},
                                              {0.005, 0.5f},
                                              {0.01, 1.0f},
                                              {0.11, 0.5f},
                                              {0.25, 0.5f},
                                              {gate + 0.2, 0.0f},
                                              {1.0, 0.0f}}) {
        EXPECT_NEAR(adsr.At(c.t, gate), c.level, 1e-4) << "t = " << c.t;
    }
    EXPECT_EQ(adsr.Length(gate), 0.5);
    // Falling, never jumping: the release starts from where the note was.
    EXPECT_LT(adsr.At(gate + 0.1, gate), 0.5f);
    EXPECT_GT(adsr.At(gate + 0.1, gate), 0.0f);
    // The gate closes halfway up the attack, at level 0.5, and one millisecond of a 0.2 s release
    // hardly lowers it. An attack that ran on regardless would read 0.6 here.
    EXPECT_NEAR(adsr.At(0.006, 0.005), 0.5f, 0.02f) << "released during the attack";
}

TEST(SynthVoice, NoteSpansGateAndReleaseAndStartsAndEndsSilent) {
    const Voice voice{.wave = Wave::Saw,
                      .unison = 3,
                      .detuneCents = 12.0,
                      .envelope = Adsr{0.01, 0.1, 0.6f, 0.2},
                      .cutoffHz = 800.0,
                      .cutoffEnvHz = 2000.0,
                      .q = 1.0};
    const std::vector<float> note = voice.Play(220.0, 0.3, 5);
    // The gate of 0.3 s and the release of 0.2 s make up the length.
    ASSERT_EQ(note.size(), Samples(0.5));
    EXPECT_EQ(note.front(), 0.0f);
    EXPECT_LT(std::abs(note.back()), 1e-4f);
    EXPECT_GT(Rms(note), 0.05);
    EXPECT_NE(voice.Play(220.0, 0.3, 6), note) << "another seed, other unison phases";
    // Equal to the last sample after other notes were played, so a note depends on the voice and
    // the arguments and not on earlier calls.
    EXPECT_EQ(voice.Play(220.0, 0.3, 5), note);
}

// A Voice is a plain aggregate whose fields can be set to anything, so Play has to check them. The
// filter can refuse a zero third argument as early as its constructor.
TEST(SynthVoice, RejectsSettingsThatCannotSound) {
    Voice silent;
    silent.unison = 0;
    EXPECT_THROW(silent.Play(440.0, 0.1), std::invalid_argument);
    EXPECT_THROW(Svf(Svf::Mode::LowPass, 1000.0, 0.0), std::invalid_argument);
}

TEST(SynthNoise, SameSeedSameStreamWithinRange) {
    Noise a(9), b(9), c(10);
    bool differs = false;
    for (int i = 0; i < 10000; ++i) {
        const float x = a.Next();
        ASSERT_EQ(x, b.Next());
        ASSERT_GE(x, -1.0f);
        ASSERT_LT(x, 1.0f);
        // One difference is enough: once it is found, the short circuit stops drawing from c.
        differs = differs || x != c.Next();
    }
    EXPECT_TRUE(differs);
}

TEST(SynthMix, CutsOrWrapsAtTheEndAndPansWithEqualPower) {
    const std::vector<float> source{1.0f, 2.0f, 3.0f};
    Buffer cut{kSampleRate, 1, std::vector<float>(4)};
    // Starting at index 3 of 4, only the first source sample fits. With Edge::Wrap the other two
    // continue at indices 0 and 1.
    MixInto(cut, source, 3, 1.0f);
    EXPECT_EQ(cut.samples, (std::vector<float>{0, 0, 0, 1}));
    Buffer wrap{kSampleRate, 1, std::vector<float>(4)};
    MixInto(wrap, source, 3, 1.0f, 0.0f, Edge::Wrap);
    EXPECT_EQ(wrap.samples, (std::vector<float>{2, 3, 0, 1}));

    // Four interleaved samples are two stereo frames, and the offset counts frames, so offset 1
    // lands in samples 2 and 3.
    Buffer stereo{kSampleRate, 2, std::vector<float>(4)};
    MixInto(stereo, std::vector<float>{1.0f}, 0, 0.5f, 0.0f);
    MixInto(stereo, std::vector<float>{1.0f}, 1, 0.5f, -1.0f);
    EXPECT_NEAR(stereo.samples[0], 0.5f, 1e-6);
    EXPECT_NEAR(stereo.samples[1], 0.5f, 1e-6);
    // In the centre both channels carry 0.5, a power of 0.25 + 0.25. Hard left puts the same power
    // of 0.5 into one channel, which takes an amplitude of 0.5 times the square root of 2, about
    // 0.707.
    EXPECT_NEAR(stereo.samples[2], 0.5f * std::numbers::sqrt2, 1e-6);
    EXPECT_NEAR(stereo.samples[3], 0.0f, 1e-6);
}

TEST(SynthLoop, ProcessLoopCarriesEchoesAcrossTheLoopPoint) {
    std::vector<float> loop(10);
    loop[8] = 1.0f;
    // The delay is exactly four samples: the impulse at 8 echoes at 12, which is index 2 of the
    // next round. Nothing at index 6 shows that the echo is not repeated.
    Echo echo(4.0 / kSampleRate, 0.0f, 1.0f);
    ProcessLoop(loop, echo, 1.0);
    EXPECT_EQ(loop, (std::vector<float>{0, 0, 1, 0, 0, 0, 0, 0, 1, 0}));
}

TEST(SynthLoop, RotateToZeroCrossingKeepsTheLoopAndStartsRising) {
    Buffer loop{kSampleRate, 1, {}};
    for (int i = 0; i < 100; ++i) {
        // One full cycle that begins at 0.3 of its period, near 0.95, so the loop does not already
        // start at a crossing.
        loop.samples.push_back(static_cast<float>(std::sin(kTwoPi * (i / 100.0 + 0.3))));
    }
    const std::vector<float> before = loop.samples;
    RotateToZeroCrossing(loop);
    EXPECT_LT(loop.samples.back(), 0.0f);
    EXPECT_GE(loop.samples.front(), 0.0f);
    // Sample 70 sits at the crossing itself, where rounding may leave it just below zero. The loop
    // may then start at sample 71, whose value is about 0.063, still under the limit.
    EXPECT_LT(loop.samples.front(), 0.07f);
    // Trying every rotation shows that samples were only moved around the loop, not changed, lost
    // or doubled.
    bool isRotation = false;
    for (std::ptrdiff_t k = 0; k < std::ssize(before) && !isRotation; ++k) {
        std::vector<float> rotated = before;
        std::rotate(rotated.begin(), rotated.begin() + k, rotated.end());
        isRotation = rotated == loop.samples;
    }
    EXPECT_TRUE(isRotation);
}

TEST(SynthLevel, ActiveRmsIgnoresSilenceAndNormaliseRespectsThePeakCeiling) {
    Buffer burst{kSampleRate, 1, SineLine(1000.0, 0.5, 0.5f)};
    // Adds 1.5 s of zeros behind the half second of tone. A plain RMS over the whole buffer would
    // come out 6 dB lower than the active one.
    burst.samples.resize(Samples(2.0));
    EXPECT_NEAR(ActiveRmsDb(burst), GainToDb(0.5f / std::numbers::sqrt2), 0.05);
    EXPECT_NEAR(PeakDb(burst), GainToDb(0.5f), 0.01);

    Normalise(burst, Loudness{-14.0f, -1.0f});
    EXPECT_NEAR(ActiveRmsDb(burst), -14.0f, 0.01);

    Buffer spike{kSampleRate, 1, SineLine(1000.0, 0.5, 0.01f)};
    // The quiet tone would need a large boost to reach -14 dB, but the spike already stands at
    // about -0.9 dB. The peak ceiling therefore decides the gain, and the loudness stays below its
    // target.
    spike.samples[100] = 0.9f;
    Normalise(spike, Loudness{-14.0f, -1.0f});
    EXPECT_NEAR(PeakDb(spike), -1.0f, 0.01);
    EXPECT_LT(ActiveRmsDb(spike), -14.0f);

    Buffer silence{kSampleRate, 1, std::vector<float>(100)};
    // Silence has no level to scale from, so it must come back as zeros; a division by its level
    // would leave values that fail this comparison.
    Normalise(silence, Loudness{-14.0f, -1.0f});
    EXPECT_EQ(silence.samples, std::vector<float>(100));
}

}  // namespace
