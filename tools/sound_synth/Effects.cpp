// The game's sound effects, each made from oscillators, noise and filters. Levels are set per
// effect (peak dBFS) so that they sit together: clear shift and judgement sounds, a quieter hum
// under everything, soft UI taps.
#include "Sounds.h"

#include <algorithm>
#include <cmath>

namespace synth {
namespace {

constexpr int kRate = 44100;

float TimeOf(int frame) { return static_cast<float>(frame) / static_cast<float>(kRate); }

// The last step of every one-shot: its level (peak dBFS) and click-free edges (seconds).
Buffer Master(Buffer b, float peakDb, float fadeIn, float fadeOut) {
    Normalize(b, peakDb);
    EdgeFades(b, fadeIn, fadeOut);
    return b;
}

// A struck metal or glass partial set: sum of sines at `ratios` × f, higher ones dying faster.
float Bell(float t, float f, const std::vector<float>& ratios, float decay) {
    float s = 0.0f;
    for (std::size_t i = 0; i < ratios.size(); ++i) {
        const float k = static_cast<float>(i) + 1.0f;
        s += std::sin(kTau * f * ratios[i] * t) * Pluck(t, 0.002f, decay / k) / k;
    }
    return s;
}

// The mechanical part of every shift: a short bright clack with a low knock under it.
void AddClack(Buffer& b, float at, float level, std::uint32_t seed) {
    Noise noise(seed);
    Filter band;
    for (int f = 0; f < b.frames(); ++f) {
        const float t = TimeOf(f) - at;
        if (t < 0.0f || t > 0.12f) continue;
        const float n = band.Step(noise.Next(), 3200.0f, 0.6f, kRate).band;
        const float s = n * Pluck(t, 0.0005f, 0.03f) * 1.2f +
                        std::sin(kTau * 1500.0f * t) * Pluck(t, 0.001f, 0.04f) * 0.5f +
                        std::sin(kTau * 140.0f * t) * Pluck(t, 0.002f, 0.06f) * 0.8f;
        b.samples[static_cast<std::size_t>(f)] += s * level;
    }
}

} // namespace

Buffer EngineHum() {
    // One second that loops seamlessly: every partial and the firing pulse complete whole cycles,
    // and the rumble noise is filtered around the loop twice so its start continues its end.
    Buffer b = Mono(1.0f, kRate);
    const int n = b.frames();
    const float f0 = 60.0f;   // Hz at pitch 1 (idle); the car raises the pitch with speed
    const float fire = 30.0f; // Hz, the cylinders' firing pulse
    for (int f = 0; f < n; ++f) {
        const float t = TimeOf(f);
        float tone = 0.0f;
        for (int h = 1; h <= 14; ++h) {
            const float amp = (h % 2 ? 1.0f : 0.55f) / std::pow(static_cast<float>(h), 1.1f);
            tone += amp * std::sin(kTau * f0 * static_cast<float>(h) * t + 0.7f * static_cast<float>(h));
        }
        const float pulse = 0.75f + 0.25f * std::sin(kTau * fire * t);
        b.samples[static_cast<std::size_t>(f)] = tone * pulse;
    }
    Noise noise(7);
    std::vector<float> raw(static_cast<std::size_t>(n));
    for (float& v : raw)
        v = noise.Next();
    Filter low;
    for (int pass = 0; pass < 2; ++pass)
        for (int f = 0; f < n; ++f) {
            const float r = low.Step(raw[static_cast<std::size_t>(f)], 300.0f, 0.2f, kRate).low;
            if (pass == 1)
                b.samples[static_cast<std::size_t>(f)] +=
                    r * 0.9f * (0.6f + 0.4f * std::sin(kTau * fire * TimeOf(f)));
        }
    Normalize(b, -12.0f); // it runs under everything for the whole race
    return b;
}

Buffer ShiftClick() {
    Buffer b = Mono(0.15f, kRate);
    AddClack(b, 0.0f, 1.0f, 11);
    return Master(std::move(b), -3.0f, 0.0005f, 0.02f);
}

Buffer ShiftPerfect() {
    // The clack, then a rising two-note chime (E6 then B6) that rings: unmistakably better.
    Buffer b = Mono(0.9f, kRate);
    AddClack(b, 0.0f, 0.5f, 12);
    const std::vector<float> glass{1.0f, 2.0f, 2.76f, 5.4f};
    for (int f = 0; f < b.frames(); ++f) {
        const float t = TimeOf(f);
        float s = Bell(t, MidiHz(88), glass, 0.7f);
        if (t >= 0.07f) s += 0.9f * Bell(t - 0.07f, MidiHz(95), glass, 0.8f);
        b.samples[static_cast<std::size_t>(f)] += 0.6f * s;
    }
    return Master(std::move(b), -3.0f, 0.0005f, 0.1f);
}

Buffer ShiftLate() {
    // A dull falling buzz: the gear drops back.
    Buffer b = Mono(0.4f, kRate);
    Filter low;
    float phase = 0.0f;
    for (int f = 0; f < b.frames(); ++f) {
        const float t = TimeOf(f);
        phase += (110.0f - 40.0f * t / 0.4f) / static_cast<float>(kRate);
        const float s = low.Step(Square(phase), 700.0f, 0.3f, kRate).low;
        b.samples[static_cast<std::size_t>(f)] = s * Pluck(t, 0.004f, 0.35f);
    }
    AddClack(b, 0.0f, 0.4f, 13);
    return Master(std::move(b), -4.0f, 0.0005f, 0.05f);
}

Buffer CountdownBeep(bool final) {
    // Three short A5 beeps, then a longer, brighter A6 for "go".
    const float length = final ? 0.6f : 0.2f;
    const float hz = final ? MidiHz(93) : MidiHz(81);
    Buffer b = Mono(length, kRate);
    for (int f = 0; f < b.frames(); ++f) {
        const float t = TimeOf(f);
        float s = std::sin(kTau * hz * t) + 0.25f * std::sin(kTau * 2.0f * hz * t);
        if (final) s += 0.15f * std::sin(kTau * 3.0f * hz * t);
        b.samples[static_cast<std::size_t>(f)] = s * Gate(t, 0.005f, length * 0.55f, length * 0.42f);
    }
    return Master(std::move(b), final ? -6.0f : -8.0f, 0.002f, 0.01f);
}

Buffer No2Whoosh() {
    // Rushing air whose band sweeps up, over a low rumble.
    Buffer b = Mono(1.1f, kRate);
    Noise noise(21);
    Filter band, low;
    for (int f = 0; f < b.frames(); ++f) {
        const float t = TimeOf(f);
        const float x = noise.Next();
        const float centre = 400.0f * std::pow(8.0f, std::min(t / 0.8f, 1.0f));
        const float air = band.Step(x, centre, 0.55f, kRate).band;
        const float rumble = low.Step(x, 180.0f, 0.1f, kRate).low;
        b.samples[static_cast<std::size_t>(f)] = (air * 1.4f + rumble * 1.5f) * Gate(t, 0.12f, 0.45f, 0.5f);
    }
    return Master(std::move(b), -3.0f, 0.005f, 0.05f);
}

Buffer No2Burn() {
    // One second of the nitro's roar that loops seamlessly while the player holds: rushing air and
    // a low rumble, both noise filtered around the loop twice so its start continues its end, with
    // a flutter of whole cycles (12 Hz) so the loop point does not show.
    Buffer b = Mono(1.0f, kRate);
    const int n = b.frames();
    Noise noise(33);
    std::vector<float> raw(static_cast<std::size_t>(n));
    for (float& v : raw)
        v = noise.Next();
    Filter band, low;
    for (int pass = 0; pass < 2; ++pass)
        for (int f = 0; f < n; ++f) {
            const float x = raw[static_cast<std::size_t>(f)];
            const float air = band.Step(x, 2400.0f, 0.5f, kRate).band;
            const float rumble = low.Step(x, 160.0f, 0.1f, kRate).low;
            if (pass == 1) {
                const float flutter = 0.8f + 0.2f * std::sin(kTau * 12.0f * TimeOf(f));
                b.samples[static_cast<std::size_t>(f)] = (air * 1.3f + rumble * 1.6f) * flutter;
            }
        }
    Normalize(b, -9.0f);
    return b;
}

Buffer Splash() {
    // A burst of water noise closing down, and bubbles rising through it.
    Buffer b = Mono(1.0f, kRate);
    Noise noise(31);
    Filter low;
    for (int f = 0; f < b.frames(); ++f) {
        const float t = TimeOf(f);
        const float cutoff = 500.0f + 6000.0f * std::exp(-t * 5.0f);
        b.samples[static_cast<std::size_t>(f)] =
            low.Step(noise.Next(), cutoff, 0.2f, kRate).low * Pluck(t, 0.004f, 0.9f);
    }
    Noise pick(32);
    for (int i = 0; i < 14; ++i) {
        const float at = pick.Range(0.08f, 0.6f);
        const float hz = pick.Range(500.0f, 1300.0f);
        const float level = pick.Range(0.15f, 0.35f);
        float phase = 0.0f;
        for (int f = static_cast<int>(at * kRate);
             f < std::min(b.frames(), static_cast<int>((at + 0.05f) * kRate)); ++f) {
            const float t = TimeOf(f) - at;
            phase += hz * (1.0f + 6.0f * t) / static_cast<float>(kRate);
            b.samples[static_cast<std::size_t>(f)] +=
                level * std::sin(kTau * phase) * Pluck(t, 0.002f, 0.05f);
        }
    }
    return Master(std::move(b), -3.0f, 0.0005f, 0.1f);
}

Buffer Bounce() {
    // A springy boing: the pitch leaps up and wobbles as it rings out.
    Buffer b = Mono(0.5f, kRate);
    float phase = 0.0f, twang = 0.0f;
    Filter res;
    for (int f = 0; f < b.frames(); ++f) {
        const float t = TimeOf(f);
        const float hz = (170.0f + 250.0f * (1.0f - std::exp(-t * 9.0f))) *
                         (1.0f + 0.04f * std::sin(kTau * 11.0f * t) * std::exp(-t * 3.0f));
        phase += hz / static_cast<float>(kRate);
        twang += hz * 2.01f / static_cast<float>(kRate);
        const float spring = res.Step(Saw(twang), hz * 3.0f, 0.8f, kRate).low;
        b.samples[static_cast<std::size_t>(f)] =
            (std::sin(kTau * phase) + 0.3f * spring) * Pluck(t, 0.003f, 0.5f);
    }
    return Master(std::move(b), -3.0f, 0.0005f, 0.05f);
}

Buffer Crash() {
    // A heavy thump, a burst of torn metal and a crackle of small pieces.
    Buffer b = Mono(0.8f, kRate);
    Noise noise(41);
    Filter low, band;
    float phase = 0.0f;
    for (int f = 0; f < b.frames(); ++f) {
        const float t = TimeOf(f);
        phase += (40.0f + 50.0f * std::exp(-t * 12.0f)) / static_cast<float>(kRate);
        const float thump = std::sin(kTau * phase) * Pluck(t, 0.002f, 0.3f);
        const float burst = low.Step(noise.Next(), 2500.0f, 0.3f, kRate).low * Pluck(t, 0.001f, 0.45f);
        b.samples[static_cast<std::size_t>(f)] = thump * 1.1f + burst * 1.3f;
    }
    Noise grains(42);
    for (int i = 0; i < 45; ++i) {
        const float at = grains.Range(0.0f, 0.4f);
        const float length = grains.Range(0.003f, 0.01f);
        const float level = 0.8f * (1.0f - at / 0.45f);
        for (int f = static_cast<int>(at * kRate);
             f < std::min(b.frames(), static_cast<int>((at + length) * kRate)); ++f) {
            const float t = TimeOf(f) - at;
            b.samples[static_cast<std::size_t>(f)] +=
                level * band.Step(grains.Next(), 3500.0f, 0.5f, kRate).band * (1.0f - t / length);
        }
    }
    return Master(std::move(b), -3.0f, 0.0005f, 0.1f);
}

Buffer PartClatter() {
    // A loose part bouncing away: metallic clinks, further apart and quieter each time.
    Buffer b = Mono(1.0f, kRate);
    Noise pick(51);
    const std::vector<float> metal{1.0f, 2.32f, 4.25f, 6.63f};
    float at = 0.0f, gap = 0.09f, level = 1.0f;
    for (int hit = 0; hit < 9 && at < 0.85f; ++hit) {
        const float hz = pick.Range(900.0f, 1700.0f);
        const float decay = pick.Range(0.08f, 0.16f);
        for (int f = static_cast<int>(at * kRate); f < b.frames(); ++f) {
            const float t = TimeOf(f) - at;
            if (t > decay * 1.5f) break;
            b.samples[static_cast<std::size_t>(f)] +=
                level *
                (Bell(t, hz, metal, decay) + 0.5f * std::sin(kTau * 180.0f * t) * Pluck(t, 0.001f, 0.03f));
        }
        at += gap * pick.Range(0.8f, 1.2f);
        gap *= 1.15f;
        level *= 0.78f;
    }
    return Master(std::move(b), -4.0f, 0.0005f, 0.08f);
}

Buffer CoinTick() {
    // A quick bright "ti-ding" (E7 then B7) that stays short enough to repeat fast.
    Buffer b = Mono(0.16f, kRate);
    for (int f = 0; f < b.frames(); ++f) {
        const float t = TimeOf(f);
        float s = std::sin(kTau * MidiHz(100) * t) * Pluck(t, 0.001f, 0.06f);
        if (t >= 0.035f) s += std::sin(kTau * MidiHz(107) * (t - 0.035f)) * Pluck(t - 0.035f, 0.001f, 0.11f);
        b.samples[static_cast<std::size_t>(f)] = s;
    }
    return Master(std::move(b), -6.0f, 0.0005f, 0.02f);
}

Buffer ButtonTap() {
    // A soft, short pop: felt more than heard.
    Buffer b = Mono(0.08f, kRate);
    Noise noise(61);
    Filter low;
    float phase = 0.0f;
    for (int f = 0; f < b.frames(); ++f) {
        const float t = TimeOf(f);
        phase += (720.0f - 2500.0f * t) / static_cast<float>(kRate);
        const float click = low.Step(noise.Next(), 2000.0f, 0.1f, kRate).low * Pluck(t, 0.0005f, 0.006f);
        b.samples[static_cast<std::size_t>(f)] =
            std::sin(kTau * phase) * Pluck(t, 0.002f, 0.06f) + 0.5f * click;
    }
    return Master(std::move(b), -9.0f, 0.0005f, 0.01f);
}

} // namespace synth
