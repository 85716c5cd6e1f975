#include "audio/music_loop.h"

// Eight bars at 118 BPM in A minor, Am F C G twice. The first four bars are the bed: drums
// (four-on-the-floor kick, snare on two and four, off-beat hats, a small fill), a rolling octave
// bass and a wide pad, both ducked by the kick for the pumping synthwave feel, and a square-wave
// arpeggio with a wide echo. The bed is rendered once and played twice; a lead melody joins in
// the second time.
//
// Seamless by construction: every note is mixed with Edge::Wrap, so what rings past the end
// plays at the start, and the echoes run as loops. The bed's last chord and the last lead note
// release before the end, and every arpeggio note fits in its sixteenth, so the loop also starts
// from silence the first time it plays.

#include <algorithm>
#include <array>
#include <cmath>

using namespace synth;

namespace {

constexpr std::size_t kStep = 5606;  // samples in a sixteenth note at 118 BPM
constexpr int kStepsPerBar = 16;
constexpr int kBedBars = 4;
constexpr int kBars = 8;
// Seconds of the loop's end an echo hears before the loop: eight repeats of the longest echo
// (four steps), after which what is left is below -70 dB.
constexpr double kEchoSettle = 4.0;

double StepSeconds(double steps) {
    return steps * kStep / kSampleRate;
}
std::size_t StepFrame(int bar, double step) {
    return static_cast<std::size_t>(std::lround((bar * kStepsPerBar + step) * kStep));
}

Buffer Silence(int bars, int channels) {
    return Buffer{kSampleRate, channels,
                  std::vector<float>(static_cast<std::size_t>(bars) * kStepsPerBar * kStep *
                                     static_cast<std::size_t>(channels))};
}

struct Chord {
    int bass;
    std::array<int, 3> pad;
};
// Voiced close together, so the pad moves little from chord to chord.
constexpr std::array<Chord, 4> kChords{{
    {45, {57, 60, 64}},  // Am
    {41, {57, 60, 65}},  // F
    {48, {55, 60, 64}},  // C
    {43, {55, 59, 62}},  // G
}};

std::vector<float> Kick() {
    const Adsr body{0.001, 0.38, 0.0f, 0.001};
    const Adsr click{0.0003, 0.006, 0.0f, 0.001};
    Oscillator tone(Wave::Sine);
    OnePole bright(OnePole::Mode::HighPass, 2000.0);
    Noise noise(41);
    std::vector<float> line(Samples(0.385));
    for (std::size_t i = 0; i < line.size(); ++i) {
        const double t = Seconds(i);
        line[i] = Saturate(body.Hit(t) * tone.Next(Glide(160.0, 45.0, t, 0.08)) +
                               0.3f * click.Hit(t) * bright.Process(noise.Next()),
                           1.5f);
    }
    return line;
}

std::vector<float> Snare() {
    const Adsr rattle{0.001, 0.2, 0.0f, 0.001};
    const Adsr body{0.001, 0.09, 0.0f, 0.001};
    Svf snap(Svf::Mode::BandPass, 1800.0, 0.7);
    OnePole sizzle(OnePole::Mode::HighPass, 5000.0);
    Oscillator shell(Wave::Sine);
    Noise noise(43);
    std::vector<float> line(Samples(0.205));
    for (std::size_t i = 0; i < line.size(); ++i) {
        const double t = Seconds(i);
        const float white = noise.Next();
        line[i] = rattle.Hit(t) * (0.8f * snap.Process(white) + 0.4f * sizzle.Process(white)) +
                  0.6f * body.Hit(t) * shell.Next(Glide(190.0, 160.0, t, 0.05));
    }
    return line;
}

std::vector<float> Hat(double decay, std::uint32_t seed) {
    const Adsr shape{0.0005, decay, 0.0f, 0.001};
    Svf metal(Svf::Mode::HighPass, 7000.0, 0.7);
    Noise noise(seed);
    std::vector<float> line(Samples(decay + 0.002));
    for (std::size_t i = 0; i < line.size(); ++i) {
        line[i] = shape.Hit(Seconds(i)) * metal.Process(noise.Next());
    }
    return line;
}

void AddDrums(Buffer& bed) {
    const std::vector<float> kick = Kick();
    const std::vector<float> snare = Snare();
    const std::vector<float> closedHat = Hat(0.04, 47);
    const std::vector<float> openHat = Hat(0.15, 53);
    for (int bar = 0; bar < kBedBars; ++bar) {
        for (int step = 0; step < kStepsPerBar; ++step) {
            const std::size_t at = StepFrame(bar, step);
            if (step % 4 == 0) {
                MixInto(bed, kick, at, 0.9f);
            }
            if (step == 4 || step == 12) {
                MixInto(bed, snare, at, 0.55f);
            }
            if (step == 14 && bar % 2 == 1) {
                MixInto(bed, openHat, at, 0.3f, 0.3f);
            } else if (step % 4 == 2) {
                MixInto(bed, closedHat, at, 0.4f, 0.3f);
            } else if (step % 2 == 1) {
                MixInto(bed, closedHat, at, 0.16f, -0.3f);
            }
        }
    }
    // A fill into the turnaround.
    MixInto(bed, snare, StepFrame(kBedBars - 1, 13), 0.25f);
    MixInto(bed, snare, StepFrame(kBedBars - 1, 14), 0.35f);
}

// Bass and pad dip under every kick and swell back (side-chain pumping).
void AddPumpedBassAndPad(Buffer& bed) {
    Buffer pumped = Silence(kBedBars, 2);
    const Voice bass{.wave = Wave::Saw,
                     .unison = 2,
                     .detuneCents = 6.0,
                     .envelope = Adsr{0.003, 0.15, 0.45f, 0.06},
                     .cutoffHz = 280.0,
                     .cutoffEnvHz = 1400.0,
                     .q = 1.1};
    // One saw a side, 12 cents apart: chorus and width for the cost of two saws.
    const Voice pad{.wave = Wave::Saw,
                    .envelope = Adsr{0.22, 0.5, 0.75f, 0.35},
                    .cutoffHz = 700.0,
                    .cutoffEnvHz = 900.0};
    constexpr double kDetune = 0.06;  // semitones
    std::uint32_t seed = 1;
    for (int bar = 0; bar < kBedBars; ++bar) {
        const Chord& chord = kChords[bar % kChords.size()];
        for (int eighth = 0; eighth < 8; ++eighth) {
            const int note = chord.bass + (eighth % 2 == 1 ? 12 : 0);
            MixInto(pumped, bass.Play(NoteHz(note), StepSeconds(1.4), eighth + 1),
                    StepFrame(bar, 2 * eighth), 0.5f, 0.0f, Edge::Wrap);
        }
        const bool last = bar == kBedBars - 1;
        const double gate = StepSeconds(kStepsPerBar) - (last ? pad.envelope.release + 0.02 : 0.05);
        for (int side : {-1, 1}) {
            std::array<double, 3> pitches{};
            for (std::size_t n = 0; n < pitches.size(); ++n) {
                pitches[n] = NoteHz(chord.pad[n] + side * kDetune);
            }
            MixInto(pumped, pad.Play(pitches, gate, seed++), StepFrame(bar, 0), 0.3f, 0.8f * side,
                    Edge::Wrap);
        }
    }
    // One beat of the duck: down within a few milliseconds of the kick, back over the beat.
    std::vector<float> duck(4 * kStep);
    for (std::size_t i = 0; i < duck.size(); ++i) {
        const double t = Seconds(i);
        duck[i] =
            static_cast<float>(1.0 - 0.5 * (1.0 - std::exp(-t / 0.003)) * std::exp(-t / 0.12));
    }
    for (std::size_t frame = 0; frame < pumped.FrameCount(); ++frame) {
        const float gain = duck[frame % duck.size()];
        bed.samples[2 * frame] += gain * pumped.samples[2 * frame];
        bed.samples[2 * frame + 1] += gain * pumped.samples[2 * frame + 1];
    }
}

void AddArpeggio(Buffer& bed) {
    const Voice arp{.wave = Wave::Square,
                    .envelope = Adsr{0.002, 0.1, 0.25f, 0.05},
                    .cutoffHz = 1800.0,
                    .cutoffEnvHz = 3000.0,
                    .q = 1.2};
    constexpr std::array<int, 8> kOrder{0, 1, 2, 3, 2, 1, 2, 1};
    Buffer dry = Silence(kBedBars, 1);
    for (int bar = 0; bar < kBedBars; ++bar) {
        const Chord& chord = kChords[bar % kChords.size()];
        const std::array<int, 4> tones{chord.pad[0] + 12, chord.pad[1] + 12, chord.pad[2] + 12,
                                       chord.pad[0] + 24};
        for (int step = 0; step < kStepsPerBar; ++step) {
            const int note = tones[kOrder[step % kOrder.size()]];
            MixInto(dry, arp.Play(NoteHz(note), StepSeconds(0.55), step + 1), StepFrame(bar, step),
                    0.26f, 0.0f, Edge::Wrap);
        }
    }
    // A different echo time on each side makes the arpeggio wide.
    std::vector<float> left = dry.samples;
    std::vector<float> right = std::move(dry.samples);
    Echo leftEcho(StepSeconds(3), 0.35f, 0.45f, 3000.0);
    ProcessLoop(left, leftEcho, kEchoSettle);
    Echo rightEcho(StepSeconds(4), 0.35f, 0.45f, 3000.0);
    ProcessLoop(right, rightEcho, kEchoSettle);
    for (std::size_t frame = 0; frame < left.size(); ++frame) {
        bed.samples[2 * frame] += left[frame];
        bed.samples[2 * frame + 1] += right[frame];
    }
}

struct LeadNote {
    int bar;
    double step;
    double length;  // in steps
    int midi;
};
constexpr std::array<LeadNote, 19> kMelody{{
    {4, 0, 4, 76}, {4, 4, 2, 74}, {4, 6, 2, 72}, {4, 8, 4, 76},  {4, 12, 4, 81},  // Am
    {5, 0, 2, 79}, {5, 2, 2, 77}, {5, 4, 4, 76}, {5, 8, 6, 72},  {5, 14, 2, 74},  // F
    {6, 0, 4, 76}, {6, 4, 4, 79}, {6, 8, 2, 76}, {6, 10, 2, 74}, {6, 12, 4, 72},  // C
    {7, 0, 6, 74}, {7, 6, 2, 71}, {7, 8, 4, 74}, {7, 12, 2, 76},                  // G
}};

void AddLead(Buffer& music) {
    const Voice lead{.wave = Wave::Square,
                     .unison = 2,
                     .detuneCents = 5.0,
                     .envelope = Adsr{0.01, 0.25, 0.65f, 0.15},
                     .cutoffHz = 1500.0,
                     .cutoffEnvHz = 2000.0,
                     .q = 0.8,
                     .vibratoHz = 5.5,
                     .vibratoCents = 12.0};
    Buffer dry = Silence(kBars, 1);
    std::uint32_t seed = 1;
    for (const LeadNote& note : kMelody) {
        MixInto(dry, lead.Play(NoteHz(note.midi), StepSeconds(0.85 * note.length), seed++),
                StepFrame(note.bar, note.step), 0.3f, 0.0f, Edge::Wrap);
    }
    Echo echo(StepSeconds(3), 0.3f, 0.3f, 4000.0);
    ProcessLoop(dry.samples, echo, kEchoSettle);
    MixInto(music, dry.samples, 0, 1.0f, 0.0f, Edge::Wrap);
}

}  // namespace

Buffer MakeMusicLoop() {
    // The bed is made in the first half of the loop's own samples and then repeated in the
    // second, so that the loop is never held twice while it is made.
    static_assert(kBars == 2 * kBedBars);
    Buffer music = Silence(kBedBars, 2);
    const auto bed = std::ssize(music.samples);
    music.samples.reserve(static_cast<std::size_t>(2 * bed));
    AddDrums(music);
    AddPumpedBassAndPad(music);
    AddArpeggio(music);
    music.samples.resize(static_cast<std::size_t>(2 * bed));
    std::copy_n(music.samples.begin(), bed, music.samples.begin() + bed);
    AddLead(music);
    Drive(music, 1.3f);  // a touch of saturation on the whole mix glues the parts together
    return music;
}
