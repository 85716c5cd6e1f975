#include "audio/sound_synth.h"

// Design notes.
// - Everything runs in double where error would pile up (oscillator phases, filter states) and
//   stores float samples. Phase accumulation in double keeps a loop made of whole periods
//   periodic to well below one 16-bit step.
// - polyBLEP: a band-limited step is approximated by a two-sample polynomial correction around
//   each jump of the naive waveform. It costs a few multiplies and removes most of the aliasing
//   that makes naive saws and squares sound harsh on small speakers.
// - The state-variable filter follows the trapezoidal (zero-delay feedback) form; unlike a direct
//   form biquad it does not blow up or click when its coefficients change every sample.
// - Voice::Play evaluates its envelope, filter cutoff and vibrato every kControlInterval samples
//   and ramps the level linearly in between: 2700 updates a second are smooth to the ear and
//   save most of the exp(), tan() and sin() calls, which dominate the music's render time
//   otherwise.

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>
#include <string>

namespace synth {

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;
constexpr std::size_t kControlInterval = 16;

// The falling part of the envelope: exponential, shifted so that it reaches 0 exactly at u = 1.
double Fall(double u) {
    static const double floor = std::exp(-5.0);
    return (std::exp(-5.0 * u) - floor) / (1.0 - floor);
}

// sin(2 pi p) for p in [0, 1): the phase folded onto the quarter waves around 0 and its Taylor
// series to the 11th power, which is within 1e-7 there. About twice as fast as std::sin.
double SineOfPhase(double p) {
    const double folded = p < 0.25 ? p : (p < 0.75 ? 0.5 - p : p - 1.0);
    const double x = kTwoPi * folded;
    const double x2 = x * x;
    // x (1 - x^2/3! + x^4/5! - ... - x^10/11!), evaluated from the innermost term out.
    double sum = -1.0 / 39916800.0;
    for (double coefficient : {1.0 / 362880.0, -1.0 / 5040.0, 1.0 / 120.0, -1.0 / 6.0, 1.0}) {
        sum = sum * x2 + coefficient;
    }
    return x * sum;
}

// Correction for a unit step at phase 0 of a waveform with phase increment dt.
double PolyBlep(double t, double dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

// A rational approximation of tanh that reaches ±1 with zero slope at ±3: the same smooth knee at
// a fraction of the cost, which matters when a whole music loop goes through it.
float SoftClip(float x) {
    if (std::abs(x) >= 3.0f) {
        return x > 0.0f ? 1.0f : -1.0f;
    }
    const float x2 = x * x;
    return x * (27.0f + x2) / (27.0f + 9.0f * x2);
}

}  // namespace

std::size_t Samples(double seconds) {
    return static_cast<std::size_t>(std::lround(std::max(0.0, seconds) * kSampleRate));
}

double Seconds(std::size_t samples) {
    return static_cast<double>(samples) / kSampleRate;
}

double NoteHz(double midiNote) {
    return 440.0 * std::exp2((midiNote - 69.0) / 12.0);
}

float DbToGain(float db) {
    return std::pow(10.0f, db / 20.0f);
}

float GainToDb(float gain) {
    return 20.0f * std::log10(gain);
}

Noise::Noise(std::uint32_t seed) : state_(seed * 2654435761u ^ 0x9E3779B9u) {
    if (state_ == 0) {
        state_ = 0x9E3779B9u;
    }
}

float Noise::Uniform() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<float>(state_ >> 8) / 16777216.0f;
}

float Noise::Next() {
    return 2.0f * Uniform() - 1.0f;
}

Oscillator::Oscillator(Wave wave, double phase) : wave_(wave), phase_(phase - std::floor(phase)) {}

float Oscillator::Next(double frequency) {
    const double dt = std::min(std::abs(frequency) / kSampleRate, 0.5);
    const double p = phase_;
    phase_ += dt;
    if (phase_ >= 1.0) {
        phase_ -= 1.0;
    }
    switch (wave_) {
        case Wave::Sine:
            return static_cast<float>(SineOfPhase(p));
        case Wave::Triangle: {
            const double shifted = p < 0.75 ? p + 0.25 : p - 0.75;
            return static_cast<float>(1.0 - 4.0 * std::abs(shifted - 0.5));
        }
        case Wave::Saw:
            return static_cast<float>(2.0 * p - 1.0 - PolyBlep(p, dt));
        case Wave::Square: {
            const double half = p < 0.5 ? p + 0.5 : p - 0.5;
            return static_cast<float>((p < 0.5 ? 1.0 : -1.0) + PolyBlep(p, dt) -
                                      PolyBlep(half, dt));
        }
    }
    return 0.0f;
}

float Adsr::At(double t, double gate) const {
    if (t < 0.0 || t >= gate + release) {
        return 0.0f;
    }
    auto held = [this](double h) {
        if (h < attack) {
            return h / attack;
        }
        if (decay <= 0.0 || h >= attack + decay) {
            return static_cast<double>(sustain);
        }
        return sustain + (1.0 - sustain) * Fall((h - attack) / decay);
    };
    if (t < gate) {
        return static_cast<float>(held(t));
    }
    return static_cast<float>(held(gate) * Fall((t - gate) / release));
}

double Glide(double from, double to, double t, double duration) {
    const double u = std::clamp(t / duration, 0.0, 1.0);
    return from * std::pow(to / from, u);
}

OnePole::OnePole(Mode mode, double cutoffHz)
    : mode_(mode),
      coefficient_(static_cast<float>(1.0 - std::exp(-kTwoPi * cutoffHz / kSampleRate))) {}

float OnePole::Process(float x) {
    low_ += coefficient_ * (x - low_);
    return mode_ == Mode::LowPass ? low_ : x - low_;
}

Svf::Svf(Mode mode, double cutoffHz, double q) : mode_(mode), k_(1.0 / q) {
    if (!(q > 0.0)) {
        throw std::invalid_argument("filter Q must be above 0, not " + std::to_string(q));
    }
    SetCutoff(cutoffHz);
}

void Svf::SetCutoff(double cutoffHz) {
    const double clamped = std::clamp(cutoffHz, 10.0, 0.45 * kSampleRate);
    const double g = std::tan(std::numbers::pi * clamped / kSampleRate);
    a1_ = 1.0 / (1.0 + g * (g + k_));
    a2_ = g * a1_;
    a3_ = g * a2_;
}

float Svf::Process(float x) {
    const double v3 = x - ic2_;
    const double v1 = a1_ * ic1_ + a2_ * v3;
    const double v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
    ic1_ = 2.0 * v1 - ic1_;
    ic2_ = 2.0 * v2 - ic2_;
    switch (mode_) {
        case Mode::LowPass:
            return static_cast<float>(v2);
        case Mode::HighPass:
            return static_cast<float>(x - k_ * v1 - v2);
        case Mode::BandPass:
            return static_cast<float>(k_ * v1);
    }
    return 0.0f;
}

Echo::Echo(double delaySeconds, float feedback, float mix, double dampHz)
    : line_(std::max<std::size_t>(1, Samples(delaySeconds))),
      feedback_(feedback),
      mix_(mix),
      damp_(OnePole::Mode::LowPass, dampHz) {}

float Echo::Process(float x) {
    const float delayed = line_[position_];
    line_[position_] = x + feedback_ * damp_.Process(delayed);
    if (++position_ == line_.size()) {
        position_ = 0;
    }
    return x + mix_ * delayed;
}

std::vector<float> Voice::Play(double frequency, double gate, std::uint32_t seed) const {
    return Play(std::span<const double>(&frequency, 1), gate, seed);
}

std::vector<float> Voice::Play(std::span<const double> frequencies, double gate,
                               std::uint32_t seed) const {
    if (unison < 1) {
        throw std::invalid_argument("a voice needs at least one oscillator, not " +
                                    std::to_string(unison));
    }
    Noise phases(seed);
    std::vector<Oscillator> oscillators;
    std::vector<double> pitches;
    for (double frequency : frequencies) {
        for (int i = 0; i < unison; ++i) {
            const double spread = unison > 1 ? 2.0 * i / (unison - 1) - 1.0 : 0.0;
            pitches.push_back(frequency * std::exp2(spread * detuneCents / 1200.0));
            oscillators.emplace_back(wave, phases.Uniform());
        }
    }
    Svf filter(Svf::Mode::LowPass, cutoffHz + cutoffEnvHz, q);
    std::vector<float> out(Samples(envelope.Length(gate)));
    const float perOscillator = gain / static_cast<float>(unison);
    float levelFrom = 0.0f;
    float levelTo = 0.0f;
    double vibrato = 1.0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const std::size_t phase = i % kControlInterval;
        if (phase == 0) {
            const double t = static_cast<double>(i) / kSampleRate;
            levelFrom = envelope.At(t, gate);
            levelTo = envelope.At(static_cast<double>(i + kControlInterval) / kSampleRate, gate);
            if (cutoffEnvHz != 0.0) {
                filter.SetCutoff(cutoffHz + cutoffEnvHz * levelFrom);
            }
            if (vibratoCents != 0.0) {
                vibrato = std::exp2(vibratoCents / 1200.0 * std::sin(kTwoPi * vibratoHz * t));
            }
        }
        const float level =
            levelFrom + (levelTo - levelFrom) * static_cast<float>(phase) / kControlInterval;
        float sum = 0.0f;
        for (std::size_t k = 0; k < oscillators.size(); ++k) {
            sum += oscillators[k].Next(vibrato * pitches[k]);
        }
        out[i] = perOscillator * level * filter.Process(sum);
    }
    return out;
}

float Saturate(float x, float drive) {
    return SoftClip(drive * x) / SoftClip(drive);
}

void Drive(Buffer& buffer, float drive) {
    const float toFullScale = DbToGain(-PeakDb(buffer));
    for (float& s : buffer.samples) {
        s = Saturate(toFullScale * s, drive);
    }
}

void MixInto(Buffer& target, std::span<const float> source, std::size_t at, float gain, float pan,
             Edge edge) {
    const std::size_t frames = target.FrameCount();
    if (frames == 0) {
        return;
    }
    float gains[2] = {gain, gain};
    if (target.channels == 2) {
        const double angle = (std::clamp(pan, -1.0f, 1.0f) + 1.0) * std::numbers::pi / 4.0;
        gains[0] = gain * static_cast<float>(std::cos(angle) * std::numbers::sqrt2);
        gains[1] = gain * static_cast<float>(std::sin(angle) * std::numbers::sqrt2);
    }
    for (std::size_t i = 0; i < source.size(); ++i) {
        std::size_t frame = at + i;
        if (frame >= frames) {
            if (edge == Edge::Cut) {
                break;
            }
            frame %= frames;
        }
        for (int c = 0; c < target.channels; ++c) {
            target.samples[frame * target.channels + c] += gains[c] * source[i];
        }
    }
}

void RotateToZeroCrossing(Buffer& loop) {
    const std::size_t frames = loop.FrameCount();
    auto mono = [&loop](std::size_t frame) {
        float sum = 0.0f;
        for (int c = 0; c < loop.channels; ++c) {
            sum += loop.samples[frame * loop.channels + c];
        }
        return sum;
    };
    std::size_t best = 0;
    float bestStep = INFINITY;
    for (std::size_t i = 0; i < frames; ++i) {
        const float before = mono((i + frames - 1) % frames);
        const float here = mono(i);
        if (before < 0.0f && here >= 0.0f && here - before < bestStep) {
            best = i;
            bestStep = here - before;
        }
    }
    std::rotate(loop.samples.begin(),
                loop.samples.begin() + static_cast<std::ptrdiff_t>(best * loop.channels),
                loop.samples.end());
}

void RemoveDc(Buffer& buffer) {
    const std::size_t frames = buffer.FrameCount();
    for (int c = 0; c < buffer.channels; ++c) {
        double sum = 0.0;
        for (std::size_t i = 0; i < frames; ++i) {
            sum += buffer.samples[i * buffer.channels + c];
        }
        const auto mean = static_cast<float>(sum / static_cast<double>(frames));
        for (std::size_t i = 0; i < frames; ++i) {
            buffer.samples[i * buffer.channels + c] -= mean;
        }
    }
}

void FadeEdges(Buffer& buffer, double fadeInSeconds, double fadeOutSeconds) {
    const std::size_t frames = buffer.FrameCount();
    const std::size_t fadeIn = std::min(frames, Samples(fadeInSeconds));
    const std::size_t fadeOut = std::min(frames, Samples(fadeOutSeconds));
    auto scale = [&buffer](std::size_t frame, double u) {
        const auto g = static_cast<float>(0.5 - 0.5 * std::cos(std::numbers::pi * u));
        for (int c = 0; c < buffer.channels; ++c) {
            buffer.samples[frame * buffer.channels + c] *= g;
        }
    };
    for (std::size_t i = 0; i < fadeIn; ++i) {
        scale(i, static_cast<double>(i) / fadeIn);
    }
    for (std::size_t i = 0; i < fadeOut; ++i) {
        scale(frames - 1 - i, static_cast<double>(i) / fadeOut);
    }
}

float PeakDb(const Buffer& buffer) {
    float peak = 0.0f;
    for (float s : buffer.samples) {
        peak = std::max(peak, std::abs(s));
    }
    return GainToDb(peak);
}

float ActiveRmsDb(const Buffer& buffer) {
    const std::size_t block = Samples(0.010) * buffer.channels;
    std::vector<double> energies;
    for (std::size_t start = 0; start < buffer.samples.size(); start += block) {
        const std::size_t end = std::min(buffer.samples.size(), start + block);
        double sum = 0.0;
        for (std::size_t i = start; i < end; ++i) {
            sum += static_cast<double>(buffer.samples[i]) * buffer.samples[i];
        }
        energies.push_back(sum / static_cast<double>(end - start));
    }
    if (energies.empty()) {
        return -INFINITY;
    }
    const double gate = *std::max_element(energies.begin(), energies.end()) * 0.01;  // -20 dB
    double sum = 0.0;
    int count = 0;
    for (double e : energies) {
        if (e >= gate) {
            sum += e;
            ++count;
        }
    }
    return 10.0f * static_cast<float>(std::log10(sum / count));
}

void Normalise(Buffer& buffer, Loudness target) {
    if (std::none_of(buffer.samples.begin(), buffer.samples.end(),
                     [](float s) { return s != 0; })) {
        return;
    }
    const float toRms = DbToGain(target.rmsDb - ActiveRmsDb(buffer));
    const float toPeak = DbToGain(target.peakDb - PeakDb(buffer));
    const float gain = std::min(toRms, toPeak);
    for (float& s : buffer.samples) {
        s *= gain;
    }
}

}  // namespace synth
