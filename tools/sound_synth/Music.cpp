// Short music loops: one for the home screen and one per level type. Each is a few bars rendered
// into a circular buffer, so notes that ring past the end continue at the start and the loop has
// no seam.
#include "Sounds.h"

#include <cmath>
#include <functional>
#include <memory>

namespace synth {
namespace {

constexpr int kRate = 44100;

// A loop being rendered. Voices are mixed in by Add at beat positions, in any order, and the gains
// matter only relative to each other because Finish rescales the sum.
struct Song {
    float bpm;
    int bars;
    Buffer out;

    Song(float bpm_, int bars_) : bpm(bpm_), bars(bars_) {
        // Four beats to the bar: 4 bars at 120 bpm last 8 seconds, or 352800 frames.
        const float seconds = static_cast<float>(bars) * 4.0f * 60.0f / bpm;
        out = Stereo(seconds, kRate);
    }
    float Beat() const { return 60.0f / bpm; }

    // Adds `voice(t)` for t in [0, length) seconds from `atBeat`, panned (-1 left … 1 right).
    void Add(float atBeat, float length, float pan, float gain, const std::function<float(float)>& voice) {
        const int frames = out.frames();
        const int start = static_cast<int>(std::lround(atBeat * Beat() * kRate));
        const int count = static_cast<int>(length * kRate);
        // Equal-power panning: the angle runs from 0 (left) to a quarter turn (right), so a
        // centred voice gets about 0.707 on each side and keeps its loudness as it moves.
        const float angle = (pan + 1.0f) * 0.25f * kPi;
        const float left = std::cos(angle) * gain, right = std::sin(angle) * gain;
        for (int k = 0; k < count; ++k) {
            // The voice is called once per frame with time rising from 0. Voices that hold a
            // filter or noise source depend on that order.
            const float s = voice(static_cast<float>(k) / kRate);
            // Wraps the write position while the voice's own time runs on. In a 352800-frame loop,
            // a 0.6 s note at beat 15.5 of 120 bpm starts at frame 341775, so from its frame 11025
            // on it lands at the loop's start. The second modulo keeps the index from going
            // negative; times 2 steps over left and right pairs.
            const std::size_t i = static_cast<std::size_t>(((start + k) % frames + frames) % frames) * 2;
            out.samples[i] += s * left;
            out.samples[i + 1] += s * right;
        }
    }
};

// Six harmonics, the higher ones weaker and shorter: the fourth fades in half the time of the
// first, so the note starts bright and mellows.
std::function<float(float)> PluckVoice(float hz, float decay) {
    return [hz, decay](float t) {
        float s = 0.0f;
        for (int h = 1; h <= 6; ++h) {
            const float k = static_cast<float>(h);
            s += std::sin(kTau * hz * k * t) * Pluck(t, 0.003f, decay / std::sqrt(k)) / std::pow(k, 1.3f);
        }
        return s;
    };
}

// The overtone two octaves up is gone after about 0.12 s, which leaves a short knock at the front
// of a nearly pure tone.
std::function<float(float)> Marimba(float hz) {
    return [hz](float t) {
        return std::sin(kTau * hz * t) * Pluck(t, 0.002f, 0.6f) +
               0.3f * std::sin(kTau * 4.0f * hz * t) * Pluck(t, 0.001f, 0.12f);
    };
}

// The partial at 4.1 times the pitch is deliberately off the harmonic series, which gives the
// metallic edge.
std::function<float(float)> BellVoice(float hz) {
    return [hz](float t) {
        return std::sin(kTau * hz * t) * Pluck(t, 0.002f, 1.6f) +
               0.4f * std::sin(kTau * 3.0f * hz * t) * Pluck(t, 0.002f, 0.6f) +
               0.2f * std::sin(kTau * 4.1f * hz * t) * Pluck(t, 0.002f, 0.3f);
    };
}

// The gate's three parts add up to length - 0.005, so the note is silent just before an Add of the
// same length stops. The length must exceed 0.06 s or there is no hold.
std::function<float(float)> Bass(float hz, float length) {
    return [hz, length](float t) {
        return (0.7f * Triangle(hz * t) + 0.6f * std::sin(kTau * hz * t)) *
               Gate(t, 0.005f, length - 0.06f, 0.05f);
    };
}

// The filter sits behind a shared pointer so its memory survives from call to call and through
// copies of the std::function. Make a new voice for each note; a reused one would start with the
// last note's filter state.
std::function<float(float)> SawBass(float hz, float length) {
    auto filter = std::make_shared<Filter>();
    return [hz, length, filter](float t) {
        // The cutoff drops from 1800 Hz towards 300 Hz, so each note opens bright and closes
        // quickly.
        const float cutoff = 300.0f + 1500.0f * std::exp(-t * 14.0f);
        return filter->Step(Saw(hz * t), cutoff, 0.5f, kRate).low * Gate(t, 0.003f, length - 0.04f, 0.03f);
    };
}

// Three saws, two of them detuned by 0.4% either way and started at other phases, beat slowly
// against each other. The gate ends at length + 0.7, so the Add call must run 0.7 s longer than
// the length given here or the release is cut off.
std::function<float(float)> Pad(float hz, float length) {
    auto filter = std::make_shared<Filter>();
    return [hz, length, filter](float t) {
        const float s = Saw(hz * t) + Saw(hz * 1.004f * t + 0.3f) + Saw(hz * 0.996f * t + 0.6f);
        return filter->Step(s / 3.0f, 1100.0f, 0.1f, kRate).low * Gate(t, 0.35f, length - 0.35f, 0.7f);
    };
}

float Kick(float t) {
    // The integral of a pitch falling from 125 Hz to 45 Hz. Multiplying the falling pitch by t
    // instead would bend it wrongly.
    const float phase = 45.0f * t + 80.0f / 30.0f * (1.0f - std::exp(-t * 30.0f));
    return std::sin(kTau * phase) * Pluck(t, 0.001f, 0.35f);
}

// Noise through the high or band output, plus a sine body when tone is above 0. Like SawBass it
// carries state, so each hit needs its own voice.
std::function<float(float)> NoiseHit(std::uint32_t seed, float cutoff, bool high, float decay, float tone) {
    auto noise = std::make_shared<Noise>(seed);
    auto filter = std::make_shared<Filter>();
    return [=](float t) {
        const Filter::Out o = filter->Step(noise->Next(), cutoff, 0.3f, kRate);
        const float body =
            tone > 0.0f ? 0.6f * std::sin(kTau * tone * t) * Pluck(t, 0.001f, decay * 0.6f) : 0.0f;
        return ((high ? o.high : o.band) + body) * Pluck(t, 0.001f, decay);
    };
}

void Drums(Song& s, bool kickEveryBeat, bool snare, int hatsPerBeat, float hatGain) {
    for (int bar = 0; bar < s.bars; ++bar)
        for (int beat = 0; beat < 4; ++beat) {
            const float b = static_cast<float>(bar * 4 + beat);
            // Without kickEveryBeat the kick falls on beats 0 and 2 of the bar; the snare takes 1
            // and 3.
            if (kickEveryBeat || beat % 2 == 0) s.Add(b, 0.4f, 0.0f, 0.9f, Kick);
            if (snare && beat % 2 == 1)
                s.Add(b, 0.25f, 0.1f, 0.5f,
                      NoiseHit(100 + static_cast<std::uint32_t>(b), 1800.0f, false, 0.18f, 190.0f));
            for (int h = 0; h < hatsPerBeat; ++h) {
                const float at = b + static_cast<float>(h) / static_cast<float>(hatsPerBeat);
                // Odd hits are the louder ones, so with two hats per beat the accent falls on the
                // off-beat.
                const float accent = h % 2 ? 1.0f : 0.6f;
                // The seed comes from the position, so hats differ within the loop yet come out
                // the same on each render.
                s.Add(at, 0.06f, 0.35f, hatGain * accent,
                      NoiseHit(500 + static_cast<std::uint32_t>(at * 16.0f), 7500.0f, true, 0.04f, 0.0f));
            }
        }
}

struct Chord {
    float root;               // bass note (MIDI)
    std::vector<float> tones; // chord tones (MIDI), low to high
};

// Runs after the last Add, since the summed peak is not known before then.
Buffer Finish(Song& s) {
    Normalize(s.out, -11.0f); // under the effects
    return s.out;
}

} // namespace

Buffer HomeMusic() {
    // Bright and bouncy, C major, I–V–vi–IV.
    Song s(120.0f, 4);
    const Chord chords[] = {{36, {60, 64, 67}}, {43, {55, 59, 62}}, {45, {57, 60, 64}}, {41, {53, 57, 60}}};
    const int arp[] = {0, 1, 2, 3, 2, 1, 2, 3}; // 3: the root an octave up
    for (int bar = 0; bar < 4; ++bar) {
        const Chord& c = chords[bar];
        const float b0 = static_cast<float>(bar * 4);
        for (float at : {0.0f, 1.5f, 2.0f, 3.5f})
            s.Add(b0 + at, 0.22f, 0.0f, 0.8f, Bass(MidiHz(c.root), 0.22f));
        for (int i = 0; i < 8; ++i) {
            const int k = arp[i];
            // The first chord plays 60, 64, 67, 72, 67, 64, 67, 72, then all of it is raised an
            // octave below.
            const float note = k == 3 ? c.tones[0] + 12.0f : c.tones[static_cast<std::size_t>(k)];
            s.Add(b0 + 0.5f * static_cast<float>(i), 0.6f, i % 2 ? 0.4f : -0.4f, 0.35f,
                  PluckVoice(MidiHz(note + 12.0f), 0.45f));
        }
        // A bar lasts 2 s here, so the bell rings into the next one, and the last bar's into the
        // first.
        s.Add(b0, 2.5f, 0.0f, 0.25f, BellVoice(MidiHz(c.tones.back() + 12.0f)));
    }
    Drums(s, false, true, 2, 0.12f);
    return Finish(s);
}

Buffer WaterMusic() {
    // Relaxed and wet: D major sevenths on a marimba over a soft pad.
    Song s(96.0f, 4);
    const Chord chords[] = {
        {38, {62, 66, 69, 73}}, {35, {59, 62, 66, 69}}, {43, {55, 59, 62, 66}}, {45, {57, 61, 64, 66}}};
    const int arp[] = {0, 1, 2, 3, 2, 1, 3, 2};
    for (int bar = 0; bar < 4; ++bar) {
        const Chord& c = chords[bar];
        const float b0 = static_cast<float>(bar * 4);
        // The voice ends at 1.8 beats, leaving a gap before the fifth enters on beat 2; the rest
        // of the slot is silence.
        s.Add(b0, 4.0f * s.Beat(), 0.0f, 0.7f, Bass(MidiHz(c.root), 1.8f * s.Beat()));
        s.Add(b0 + 2.0f, 2.0f * s.Beat(), 0.0f, 0.6f, Bass(MidiHz(c.root + 7.0f), 1.8f * s.Beat()));
        for (float tone : c.tones)
            s.Add(b0, 4.0f * s.Beat() + 0.7f, 0.0f, 0.12f, Pad(MidiHz(tone), 4.0f * s.Beat()));
        for (int i = 0; i < 8; ++i)
            s.Add(b0 + 0.5f * static_cast<float>(i), 0.8f, i % 2 ? 0.5f : -0.5f, 0.32f,
                  Marimba(MidiHz(c.tones[static_cast<std::size_t>(arp[i])] + 12.0f)));
        s.Add(b0, 0.4f, 0.0f, 0.55f, Kick);
        s.Add(b0 + 2.5f, 0.4f, 0.0f, 0.4f, Kick);
    }
    Drums(s, false, false, 2, 0.07f);
    return Finish(s);
}

Buffer SlopeMusic() {
    // Driving, A minor: saw bass in eighths, four-on-the-floor, syncopated stabs.
    Song s(132.0f, 4);
    const Chord chords[] = {{33, {57, 60, 64}}, {29, {53, 57, 60}}, {36, {60, 64, 67}}, {31, {55, 59, 62}}};
    for (int bar = 0; bar < 4; ++bar) {
        const Chord& c = chords[bar];
        const float b0 = static_cast<float>(bar * 4);
        for (int i = 0; i < 8; ++i) {
            // The third and seventh eighths jump up an octave.
            const float note = c.root + (i % 4 == 2 ? 12.0f : 0.0f);
            s.Add(b0 + 0.5f * static_cast<float>(i), 0.2f, 0.0f, 0.55f, SawBass(MidiHz(note), 0.2f));
        }
        for (float at : {0.0f, 1.5f, 3.0f})
            for (float tone : c.tones)
                s.Add(b0 + at, 0.35f, 0.2f, 0.18f, PluckVoice(MidiHz(tone + 12.0f), 0.25f));
    }
    Drums(s, true, true, 4, 0.08f);
    return Finish(s);
}

Buffer AirMusic() {
    // Floating, F Lydian: wide pads and high bells, light on the drums.
    Song s(108.0f, 4);
    const Chord chords[] = {
        {41, {53, 57, 60, 64}}, {43, {55, 59, 62, 65}}, {40, {52, 55, 59, 62}}, {45, {57, 60, 64, 71}}};
    // One seeded source picks both tones and pans, so adding or skipping a draw changes every
    // later bell.
    Noise pick(77);
    for (int bar = 0; bar < 4; ++bar) {
        const Chord& c = chords[bar];
        const float b0 = static_cast<float>(bar * 4);
        s.Add(b0, 4.0f * s.Beat(), 0.0f, 0.6f, Bass(MidiHz(c.root), 3.9f * s.Beat()));
        for (std::size_t i = 0; i < c.tones.size(); ++i)
            s.Add(b0, 4.0f * s.Beat() + 0.7f, i % 2 ? 0.6f : -0.6f, 0.14f,
                  Pad(MidiHz(c.tones[i]), 4.0f * s.Beat()));
        for (int q = 0; q < 4; ++q) {
            if (q == 3 && bar % 2 == 1) continue;
            // Stopping at 3.99 makes the truncated index 0 to 3, so each chord here must have at
            // least four tones.
            const float tone = c.tones[static_cast<std::size_t>(pick.Range(0.0f, 3.99f))];
            s.Add(b0 + static_cast<float>(q) + (q == 2 ? 0.5f : 0.0f), 2.0f, pick.Range(-0.7f, 0.7f), 0.22f,
                  BellVoice(MidiHz(tone + 24.0f)));
        }
        s.Add(b0, 0.4f, 0.0f, 0.45f, Kick);
    }
    Drums(s, false, false, 2, 0.05f);
    return Finish(s);
}

} // namespace synth
