#include "audio/game_sounds.h"

// Each effect is built the same way: layers rendered sample by sample into a mono line, each
// layer shaped by its own envelope, then finished by one function (no DC, normalised, a few
// milliseconds of fade at both ends). Noise seeds are fixed per sound, so a render is always the
// same. Note names are MIDI numbers (60 = C4).

#include <array>
#include <cmath>
#include <stdexcept>
#include <string>

#include "audio/music_loop.h"

using namespace synth;

namespace {

constexpr Loudness kEffect{-14.0f, -1.0f};
constexpr Loudness kDrone{-15.5f, -1.0f};
constexpr Loudness kMusic{-20.0f, -1.0f};

constexpr std::array<GameSoundInfo, 10> kInfos{{
    {GameSound::EngineHum, "engine_hum", true, kDrone},
    {GameSound::Brake, "brake", false, kEffect},
    {GameSound::GemChime, "gem_chime", false, kEffect},
    {GameSound::Explosion, "explosion", false, kEffect},
    {GameSound::ButtonClick, "button_click", false, kEffect},
    {GameSound::UnlockFanfare, "unlock_fanfare", false, kEffect},
    {GameSound::FlipWhoosh, "flip_whoosh", false, kEffect},
    {GameSound::BackToMenu, "back_to_menu", false, kEffect},
    {GameSound::NewRecord, "new_record", false, kEffect},
    {GameSound::MusicLoop, "music_loop", true, kMusic},
}};

Buffer MonoSilence(double seconds) {
    return Buffer{kSampleRate, 1, std::vector<float>(Samples(seconds))};
}

// A one-shot effect ready to play: no DC, at its loudness, and starting and ending at silence.
Buffer Finish(Buffer clip, GameSound sound) {
    RemoveDc(clip);
    FadeEdges(clip, 0.002, 0.010);
    Normalise(clip, InfoOf(sound).loudness);
    return clip;
}

struct Note {
    double midi;
    double start;  // s
    double gate;   // s
};

// Plays `notes` on `voice` into `clip`, each with its own unison phases.
void PlayNotes(Buffer& clip, const Voice& voice, std::span<const Note> notes, float gain) {
    std::uint32_t seed = 1;
    for (const Note& note : notes) {
        MixInto(clip, voice.Play(NoteHz(note.midi), note.gate, seed++), Samples(note.start), gain);
    }
}

void ApplyEcho(Buffer& clip, Echo echo) {
    for (float& s : clip.samples) {
        s = echo.Process(s);
    }
}

// A twin-cylinder engine at a steady cruise: a saw pulse train at the firing rate and a half-rate
// square for the uneven firing of a twin, through the airbox (a low-pass) and an exhaust
// resonance (a band-pass growl in the mids, which is what a phone speaker plays), a little
// sub-octave sine for weight, and exhaust noise that puffs with each firing, all driven into
// saturation. The revs waver a little. Every periodic part repeats a whole number of times in
// the 2 s loop and the filters run as a loop, so the loop has no seam.
Buffer EngineHum() {
    constexpr double kFiring = 75.0;       // Hz: 588 samples a period, 150 periods in the loop
    constexpr double kFilterSettle = 0.1;  // s: many times longer than any of the filters ring
    Buffer clip = MonoSilence(2.0);
    const std::size_t length = clip.FrameCount();
    Oscillator pulse(Wave::Saw), twin(Wave::Square), sub(Wave::Sine), puff(Wave::Sine);
    Oscillator wobble(Wave::Sine), drift(Wave::Sine, 0.3);
    Noise noise(11);
    std::vector<float> tone(length), body(length), exhaust(length);
    for (std::size_t i = 0; i < length; ++i) {
        // 1.5 Hz and 0.5 Hz: whole cycles in 2 s, so the total phase stays a whole number.
        const double revs = kFiring * (1.0 + 0.006 * wobble.Next(1.5) + 0.004 * drift.Next(0.5));
        tone[i] = pulse.Next(revs) + 0.6f * twin.Next(revs / 2.0);
        body[i] = 0.2f * sub.Next(revs / 2.0);
        const float firing = 0.5f + 0.5f * puff.Next(revs);
        exhaust[i] = noise.Next() * firing * firing;
    }
    Svf airbox(Svf::Mode::LowPass, 1300.0, 1.0);
    ProcessLoop(tone, airbox, kFilterSettle);
    std::vector<float> growl = tone;
    Svf resonance(Svf::Mode::BandPass, 520.0, 2.5);
    ProcessLoop(growl, resonance, kFilterSettle);
    Svf pipe(Svf::Mode::BandPass, 1100.0, 0.8);
    ProcessLoop(exhaust, pipe, kFilterSettle);
    for (std::size_t i = 0; i < length; ++i) {
        clip.samples[i] = 0.4f * tone[i] + 0.8f * growl[i] + body[i] + 0.6f * exhaust[i];
    }
    Drive(clip, 2.2f);
    OnePole soften(OnePole::Mode::LowPass, 4000.0);
    ProcessLoop(clip.samples, soften, kFilterSettle);
    RemoveDc(clip);
    RotateToZeroCrossing(clip);
    Normalise(clip, InfoOf(GameSound::EngineHum).loudness);
    return clip;
}

// Tyre screech: a narrow squeal that wavers with the stick-slip of the rubber and sinks as the
// bike slows, over the broad hiss of the sliding tyre.
Buffer Brake() {
    constexpr double kGate = 0.38;
    const Adsr shape{0.015, 0.08, 0.75f, 0.3};
    Buffer clip = MonoSilence(shape.Length(kGate) + 0.02);
    Noise noise(23);
    OnePole wander(OnePole::Mode::LowPass, 25.0);
    Oscillator squeal(Wave::Triangle), overtone(Wave::Sine), chatter(Wave::Sine);
    OnePole sliding(OnePole::Mode::HighPass, 1200.0);
    Svf hiss(Svf::Mode::BandPass, 3200.0, 0.6);
    for (std::size_t i = 0; i < clip.FrameCount(); ++i) {
        const double t = Seconds(i);
        const double pitch =
            Glide(2300.0, 1700.0, t, 0.6) * (1.0 + 0.4 * wander.Process(noise.Next()));
        const float stickSlip = 0.75f + 0.25f * chatter.Next(31.0);
        const float tone = squeal.Next(pitch) + 0.3f * overtone.Next(2.0 * pitch);
        const float air = hiss.Process(sliding.Process(noise.Next()));
        clip.samples[i] = shape.At(t, kGate) * (0.8f * stickSlip * tone + 0.6f * air);
    }
    return Finish(std::move(clip), GameSound::Brake);
}

// A small bell: sine partials at 1, 2 and 3.01 times the pitch (the last a hint of metal), the
// higher ones dying away sooner.
std::vector<float> Bell(double frequency, double decay) {
    constexpr std::array<double, 3> kRatio{1.0, 2.0, 3.01};
    constexpr std::array<float, 3> kLevel{1.0f, 0.35f, 0.12f};
    std::vector<float> line(Samples(decay + 0.002));
    for (std::size_t k = 0; k < kRatio.size(); ++k) {
        const Adsr shape{0.002, decay / (k + 1.0), 0.0f, 0.001};
        Oscillator partial(Wave::Sine);
        for (std::size_t i = 0; i < line.size(); ++i) {
            line[i] += kLevel[k] * shape.Hit(Seconds(i)) * partial.Next(frequency * kRatio[k]);
        }
    }
    return line;
}

// Two quick rising bell tones (B5, E6), a sprinkle of tiny high tinks, a short echo.
Buffer GemChime() {
    Buffer clip = MonoSilence(0.8);
    MixInto(clip, Bell(NoteHz(83), 0.3), 0, 0.6f);
    MixInto(clip, Bell(NoteHz(88), 0.55), Samples(0.075), 0.75f);
    constexpr std::array<double, 5> kSparkle{100, 104, 107, 109, 112};  // E7 G#7 B7 C#8 E8
    Noise noise(31);
    const Adsr tink{0.001, 0.05, 0.0f, 0.001};
    for (int k = 0; k < 7; ++k) {
        Oscillator partial(Wave::Sine);
        const double frequency = NoteHz(kSparkle[static_cast<std::size_t>(noise.Uniform() * 5)]);
        std::vector<float> line(Samples(0.052));
        for (std::size_t i = 0; i < line.size(); ++i) {
            line[i] = tink.Hit(Seconds(i)) * partial.Next(frequency);
        }
        const double at = 0.09 + 0.045 * k + 0.02 * noise.Uniform();
        MixInto(clip, line, Samples(at), 0.14f * (1.0f - k / 8.0f));
    }
    ApplyEcho(clip, Echo(0.085, 0.3f, 0.25f, 7000.0));
    return Finish(std::move(clip), GameSound::GemChime);
}

// A crash: a sharp crack, a noise blast whose low-pass falls from bright to dull as it dies, a
// long low rumble, a sub thump dropping in pitch, debris crackling, all saturated together.
Buffer Explosion() {
    Buffer clip = MonoSilence(1.6);
    Noise noise(7);
    Svf blast(Svf::Mode::LowPass, 7000.0, 0.9);
    Svf rumble(Svf::Mode::LowPass, 140.0, 0.8);
    OnePole crackTone(OnePole::Mode::HighPass, 1500.0);
    Oscillator thump(Wave::Sine);
    const Adsr blastShape{0.002, 1.1, 0.0f, 0.001};
    const Adsr rumbleShape{0.01, 1.5, 0.0f, 0.001};
    const Adsr thumpShape{0.001, 0.5, 0.0f, 0.001};
    const Adsr crackShape{0.0005, 0.03, 0.0f, 0.001};
    for (std::size_t i = 0; i < clip.FrameCount(); ++i) {
        const double t = Seconds(i);
        if (i % 16 == 0) {
            blast.SetCutoff(Glide(7000.0, 160.0, t, 1.1));
        }
        const float white = noise.Next();
        clip.samples[i] = 0.9f * blastShape.Hit(t) * blast.Process(white) +
                          5.0f * rumbleShape.Hit(t) * rumble.Process(noise.Next()) +
                          0.8f * thumpShape.Hit(t) * thump.Next(Glide(110.0, 38.0, t, 0.3)) +
                          0.7f * crackShape.Hit(t) * crackTone.Process(white);
    }
    const Adsr crackle{0.0003, 0.004, 0.0f, 0.001};
    for (int k = 0; k < 16; ++k) {
        const double at = 0.12 + 0.9 * std::pow(noise.Uniform(), 1.5);
        OnePole grit(OnePole::Mode::HighPass, 2500.0);
        std::vector<float> line(Samples(0.0045));
        for (std::size_t i = 0; i < line.size(); ++i) {
            line[i] = crackle.Hit(Seconds(i)) * grit.Process(noise.Next());
        }
        MixInto(clip, line, Samples(at), 0.35f * static_cast<float>(1.0 - at / 1.2));
    }
    Drive(clip, 2.0f);
    return Finish(std::move(clip), GameSound::Explosion);
}

// A soft UI click: a tiny pitched pop falling from 1.4 kHz to 700 Hz over a short tick of
// filtered noise.
Buffer ButtonClick() {
    Buffer clip = MonoSilence(0.07);
    const Adsr pop{0.0008, 0.045, 0.0f, 0.001};
    const Adsr tick{0.0003, 0.008, 0.0f, 0.001};
    Oscillator tone(Wave::Sine);
    Svf tickTone(Svf::Mode::BandPass, 3500.0, 0.8);
    OnePole soften(OnePole::Mode::LowPass, 7000.0);
    Noise noise(3);
    for (std::size_t i = 0; i < clip.FrameCount(); ++i) {
        const double t = Seconds(i);
        const float s = 0.9f * pop.Hit(t) * tone.Next(Glide(1400.0, 700.0, t, 0.02)) +
                        0.35f * tick.Hit(t) * tickTone.Process(noise.Next());
        clip.samples[i] = soften.Process(s);
    }
    return Finish(std::move(clip), GameSound::ButtonClick);
}

// A happy rising arpeggio (C5 E5 G5 C6) in a bright detuned square, landing on a held C major
// chord with a bell an octave above, and a short echo.
Buffer UnlockFanfare() {
    Buffer clip = MonoSilence(1.2);
    const Voice lead{.wave = Wave::Square,
                     .unison = 2,
                     .detuneCents = 7.0,
                     .envelope = Adsr{0.003, 0.12, 0.5f, 0.18},
                     .cutoffHz = 1800.0,
                     .cutoffEnvHz = 3500.0,
                     .q = 0.9};
    constexpr std::array<Note, 4> kArpeggio{
        {{72, 0.0, 0.07}, {76, 0.07, 0.07}, {79, 0.14, 0.07}, {84, 0.21, 0.5}}};
    PlayNotes(clip, lead, kArpeggio, 0.5f);
    const Voice soft{
        .wave = Wave::Triangle, .envelope = Adsr{0.005, 0.3, 0.6f, 0.25}, .cutoffHz = 5000.0};
    constexpr std::array<Note, 3> kChord{{{76, 0.21, 0.5}, {79, 0.21, 0.5}, {60, 0.21, 0.5}}};
    PlayNotes(clip, soft, kChord, 0.25f);
    MixInto(clip, Bell(NoteHz(96), 0.7), Samples(0.21), 0.12f);
    ApplyEcho(clip, Echo(0.12, 0.28f, 0.22f, 5000.0));
    return Finish(std::move(clip), GameSound::UnlockFanfare);
}

// An airy swoosh: noise through a band-pass sweeping up (the air rushing past as the bike turns
// over), a thin layer of high air, and a soft tone rising under it.
Buffer FlipWhoosh() {
    const Adsr swell{0.2, 0.35, 0.0f, 0.001};
    Buffer clip = MonoSilence(0.6);
    Svf rush(Svf::Mode::BandPass, 350.0, 1.4);
    OnePole air(OnePole::Mode::HighPass, 5000.0);
    Oscillator tone(Wave::Sine);
    Noise noise(5);
    for (std::size_t i = 0; i < clip.FrameCount(); ++i) {
        const double t = Seconds(i);
        if (i % 16 == 0) {
            rush.SetCutoff(Glide(350.0, 3000.0, t, 0.5));
        }
        const float s = rush.Process(noise.Next()) + 0.15f * air.Process(noise.Next()) +
                        0.1f * tone.Next(Glide(380.0, 1150.0, t, 0.45));
        clip.samples[i] = swell.Hit(t) * s;
    }
    Drive(clip, 1.5f);  // rounds off the noise's spikes, which would hold its loudness back
    return Finish(std::move(clip), GameSound::FlipWhoosh);
}

// Back to the menu after a crash: a gentle falling line (G5 E5 C5), a leading note (B4), and a
// resolving C major chord: that was it, try again.
Buffer BackToMenu() {
    Buffer clip = MonoSilence(1.45);
    const Voice chip{.wave = Wave::Square,
                     .envelope = Adsr{0.004, 0.1, 0.55f, 0.12},
                     .cutoffHz = 1400.0,
                     .cutoffEnvHz = 1800.0,
                     .q = 0.8};
    constexpr std::array<Note, 5> kLine{
        {{79, 0.0, 0.11}, {76, 0.13, 0.11}, {72, 0.26, 0.11}, {71, 0.39, 0.1}, {72, 0.52, 0.45}}};
    PlayNotes(clip, chip, kLine, 0.45f);
    const Voice soft{
        .wave = Wave::Triangle, .envelope = Adsr{0.004, 0.2, 0.6f, 0.3}, .cutoffHz = 5000.0};
    constexpr std::array<Note, 7> kUnder{{{67, 0.0, 0.11},
                                          {64, 0.13, 0.11},
                                          {60, 0.26, 0.11},
                                          {59, 0.39, 0.1},
                                          {76, 0.52, 0.45},
                                          {79, 0.52, 0.45},
                                          {48, 0.52, 0.45}}};
    PlayNotes(clip, soft, kUnder, 0.3f);
    ApplyEcho(clip, Echo(0.13, 0.25f, 0.2f, 5000.0));
    return Finish(std::move(clip), GameSound::BackToMenu);
}

// A new best score: a quick climb up the G major arpeggio (G4 B4 D5 G5 B5), a triumphant held
// D major chord over G with a bell on top, and a sparkle of high bells falling after it.
Buffer NewRecord() {
    Buffer clip = MonoSilence(1.5);
    const Voice lead{.wave = Wave::Square,
                     .unison = 2,
                     .detuneCents = 9.0,
                     .envelope = Adsr{0.003, 0.1, 0.55f, 0.2},
                     .cutoffHz = 2000.0,
                     .cutoffEnvHz = 4000.0,
                     .q = 0.9};
    constexpr std::array<Note, 6> kClimb{{{67, 0.0, 0.06},
                                          {71, 0.06, 0.06},
                                          {74, 0.12, 0.06},
                                          {79, 0.18, 0.06},
                                          {83, 0.24, 0.06},
                                          {86, 0.30, 0.55}}};
    PlayNotes(clip, lead, kClimb, 0.45f);
    const Voice soft{
        .wave = Wave::Triangle, .envelope = Adsr{0.005, 0.3, 0.6f, 0.3}, .cutoffHz = 5000.0};
    constexpr std::array<Note, 4> kChord{
        {{74, 0.30, 0.55}, {78, 0.30, 0.55}, {81, 0.30, 0.55}, {55, 0.30, 0.55}}};
    PlayNotes(clip, soft, kChord, 0.22f);
    MixInto(clip, Bell(NoteHz(98), 0.8), Samples(0.30), 0.12f);
    for (int i = 0; i < 4; ++i) {
        MixInto(clip, Bell(NoteHz(103 - 3 * i), 0.35), Samples(0.55 + 0.09 * i), 0.06f);
    }
    ApplyEcho(clip, Echo(0.11, 0.3f, 0.22f, 5000.0));
    Drive(clip, 1.6f);  // the bells' peaks would hold its loudness back
    return Finish(std::move(clip), GameSound::NewRecord);
}

}  // namespace

std::span<const GameSoundInfo> GameSoundInfos() {
    return kInfos;
}

const GameSoundInfo& InfoOf(GameSound sound) {
    for (const GameSoundInfo& info : kInfos) {
        if (info.sound == sound) {
            return info;
        }
    }
    throw std::invalid_argument("unknown game sound " + std::to_string(static_cast<int>(sound)));
}

Buffer MakeGameSound(GameSound sound) {
    switch (sound) {
        case GameSound::EngineHum:
            return EngineHum();
        case GameSound::Brake:
            return Brake();
        case GameSound::GemChime:
            return GemChime();
        case GameSound::Explosion:
            return Explosion();
        case GameSound::ButtonClick:
            return ButtonClick();
        case GameSound::UnlockFanfare:
            return UnlockFanfare();
        case GameSound::FlipWhoosh:
            return FlipWhoosh();
        case GameSound::BackToMenu:
            return BackToMenu();
        case GameSound::NewRecord:
            return NewRecord();
        case GameSound::MusicLoop: {
            Buffer music = MakeMusicLoop();
            RemoveDc(music);
            Normalise(music, InfoOf(GameSound::MusicLoop).loudness);
            return music;
        }
    }
    throw std::invalid_argument("unknown game sound " + std::to_string(static_cast<int>(sound)));
}
