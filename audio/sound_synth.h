#pragma once
// A small synthesis toolkit for the game's own sounds: oscillators, seeded noise, envelopes,
// filters, echo, saturation and buffer helpers on float samples at 44100 Hz. Everything is
// deterministic (noise comes from a seeded generator, never from the system), so a sound renders
// the same on every run. Plain value types without shared state: each thread uses its own.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace synth {

inline constexpr int kSampleRate = 44100;

/// PCM samples in [-1, 1], interleaved (left, right, ...) when stereo. The synthesised clips are
/// handed out as these; the player turns them into its own clip type.
struct Buffer {
    int sampleRate = kSampleRate;
    int channels = 1;  // 1 or 2
    std::vector<float> samples;

    std::size_t FrameCount() const { return samples.size() / channels; }
};

/// Seconds as a whole number of samples (rounded), and back.
std::size_t Samples(double seconds);
double Seconds(std::size_t samples);
/// Frequency of a MIDI note number (69 = A4 = 440 Hz).
double NoteHz(double midiNote);
float DbToGain(float db);
/// Decibels of a linear level; -inf for silence.
float GainToDb(float gain);

/// White noise from a xorshift generator: the same seed gives the same stream.
class Noise {
public:
    explicit Noise(std::uint32_t seed);
    /// Uniform in [-1, 1).
    float Next();
    /// Uniform in [0, 1).
    float Uniform();

private:
    std::uint32_t state_;
};

enum class Wave { Sine, Triangle, Saw, Square };

/// A phase-accumulating oscillator. Saw and square are band-limited with polyBLEP corrections at
/// their jumps, so high notes do not alias into a harsh buzz; the triangle's harmonics fall fast
/// enough to need none. Sine and triangle start at 0 rising.
class Oscillator {
public:
    /// `phase` in cycles, [0, 1).
    explicit Oscillator(Wave wave, double phase = 0.0);
    /// The next sample at `frequency` Hz; the frequency may change every sample (sweeps, vibrato).
    /// Frequencies above half the sample rate are held there.
    float Next(double frequency);

private:
    Wave wave_;
    double phase_;
};

/// Attack-decay-sustain-release envelope, times in seconds. The attack rises linearly; decay and
/// release fall along an exponential curve that reaches its end level exactly, so a note that
/// has released is silent rather than nearly so. A percussive sound uses sustain 0 and Hit().
struct Adsr {
    double attack = 0.005;
    double decay = 0.1;
    float sustain = 0.7f;
    double release = 0.1;

    /// Level in [0, 1] at `t` seconds after the note starts, the key held for `gate` seconds.
    float At(double t, double gate) const;
    /// Seconds until the note has fully released.
    double Length(double gate) const { return gate + release; }
    /// A hit: the level at `t` of a note held through attack and decay, silent after them
    /// when sustain is 0.
    float Hit(double t) const { return At(t, attack + decay); }
};

/// Glides from `from` to `to` over `duration` seconds evenly in log scale (as the ear hears pitch
/// and cutoff), then holds `to`.
double Glide(double from, double to, double t, double duration);

/// One-pole filter: a gentle 6 dB per octave slope, for softening a tone or thinning its lows.
class OnePole {
public:
    enum class Mode { LowPass, HighPass };
    OnePole(Mode mode, double cutoffHz);
    float Process(float x);

private:
    Mode mode_;
    float coefficient_;
    float low_ = 0.0f;
};

/// Two-pole state-variable filter (the responses of a biquad) in its trapezoidal form, which
/// stays stable while the cutoff moves every sample, as in sweeps. The band-pass has unity gain
/// at its centre.
class Svf {
public:
    enum class Mode { LowPass, HighPass, BandPass };
    /// Throws std::invalid_argument unless q > 0.
    Svf(Mode mode, double cutoffHz, double q = 0.707);
    /// One tan() per call; a sweep calls it every sample or every few samples.
    void SetCutoff(double cutoffHz);
    float Process(float x);

private:
    Mode mode_;
    double k_;
    double a1_ = 0.0, a2_ = 0.0, a3_ = 0.0;
    double ic1_ = 0.0, ic2_ = 0.0;
};

/// A feedback delay mixed with the dry signal. The repeats pass a low-pass, so each one is a
/// little darker, as in a room.
class Echo {
public:
    Echo(double delaySeconds, float feedback, float mix, double dampHz = 5000.0);
    float Process(float x);

private:
    std::vector<float> line_;
    std::size_t position_ = 0;
    float feedback_;
    float mix_;
    OnePole damp_;
};

/// A subtractive synth voice for melodic notes: `unison` detuned oscillators through a resonant
/// low-pass whose cutoff opens with the envelope (louder is brighter), with optional vibrato.
struct Voice {
    Wave wave = Wave::Saw;
    int unison = 1;
    /// The unison oscillators spread evenly over ±detuneCents.
    double detuneCents = 0.0;
    Adsr envelope;
    double cutoffHz = 2000.0;
    /// Added to the cutoff at full envelope.
    double cutoffEnvHz = 0.0;
    double q = 0.707;
    double vibratoHz = 0.0;
    double vibratoCents = 0.0;
    float gain = 1.0f;

    /// One note of `gate` seconds and its release. `seed` picks the unison oscillators' start
    /// phases, so two renders with different seeds decorrelate (stereo width). Throws
    /// std::invalid_argument when unison is below 1.
    std::vector<float> Play(double frequency, double gate, std::uint32_t seed = 1) const;
    /// A chord: the same as playing each note, but through one filter and one envelope, which
    /// makes a pad a third of the work.
    std::vector<float> Play(std::span<const double> frequencies, double gate,
                            std::uint32_t seed = 1) const;
};

/// Soft saturation, a tanh-like curve scaled so that full scale stays full scale: small signals
/// pass almost unchanged (a little louder), peaks round off, more so with more drive.
float Saturate(float x, float drive);

/// Scales the clip to full scale and saturates it with `drive`: the same colour however loud its
/// layers came out.
void Drive(Buffer& buffer, float drive);

/// Runs a stateful effect (anything with `float Process(float)`) over a loop as if the loop had
/// been playing forever: the effect first hears the loop's last `settleSeconds`, so its filter
/// memories and echo lines hold what the loop's end leaves in them, then processes the loop.
/// `settleSeconds` should cover the effect's memory (a filter's ring, an echo's audible
/// repeats); the whole loop is used at most. A loop processed so stays seamless.
template <typename Effect>
void ProcessLoop(std::vector<float>& line, Effect& effect, double settleSeconds) {
    const std::size_t settle = std::min(line.size(), Samples(settleSeconds));
    for (std::size_t i = line.size() - settle; i < line.size(); ++i) {
        effect.Process(line[i]);
    }
    for (float& x : line) {
        x = effect.Process(x);
    }
}

/// What happens to mixed samples that run past the end of the target.
enum class Edge { Cut, Wrap };

/// Adds mono `source` into `target` from frame `at` on, times `gain`. A stereo target pans it
/// with equal power (`pan` -1 left .. 1 right; both sides at `gain` in the centre); a mono
/// target ignores `pan`. With Edge::Wrap the
/// part past the end continues at the start, as a loop would play it.
void MixInto(Buffer& target, std::span<const float> source, std::size_t at, float gain,
             float pan = 0.0f, Edge edge = Edge::Cut);

/// Turns a loop (mono or stereo) so that it begins at its gentlest rising zero crossing (the
/// smallest step across zero): started from silence it then starts without a click, and it still
/// loops as before.
void RotateToZeroCrossing(Buffer& loop);
/// Subtracts each channel's mean, so the clip has no DC offset.
void RemoveDc(Buffer& buffer);
/// Raised-cosine fade-in and fade-out over the given seconds.
void FadeEdges(Buffer& buffer, double fadeInSeconds, double fadeOutSeconds);
/// Largest |sample| in dBFS.
float PeakDb(const Buffer& buffer);
/// RMS in dBFS of the clip's active part: the 10 ms blocks (over all channels) within 20 dB of
/// the loudest block, so a short hit and its near-silent tail count as the hit.
float ActiveRmsDb(const Buffer& buffer);

/// A loudness target: active RMS and the peak ceiling, both in dBFS.
struct Loudness {
    float rmsDb;
    float peakDb;
};

/// Scales the clip to `target.rmsDb`, or less where its peak would pass `target.peakDb`. A
/// silent clip stays silent.
void Normalise(Buffer& buffer, Loudness target);

}  // namespace synth
