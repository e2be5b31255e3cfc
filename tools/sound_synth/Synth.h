#pragma once

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

// Small building blocks for making the game's sounds from nothing: oscillators, noise, filters and
// envelopes over float buffers. Everything is deterministic (seeded noise), so a rebuild writes the
// same files.
namespace synth {

inline constexpr float kPi = 3.14159265358979f;
inline constexpr float kTau = 2.0f * kPi;

// A mono or stereo buffer of float samples in -1 … 1 (interleaved when stereo).
struct Buffer {
    int rate = 44100;
    int channels = 1;
    std::vector<float> samples;

    int frames() const { return static_cast<int>(samples.size()) / channels; }
    float seconds() const { return static_cast<float>(frames()) / static_cast<float>(rate); }
};

Buffer Mono(float seconds, int rate = 44100);
Buffer Stereo(float seconds, int rate = 44100);

class Noise {
public:
    explicit Noise(std::uint32_t seed) : state_(seed ? seed : 1) {}
    // Uniform in -1 … 1.
    float Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<float>(state_ & 0xffffff) / static_cast<float>(0x7fffff) - 1.0f;
    }
    // Uniform in lo … hi.
    float Range(float lo, float hi) { return lo + (Next() * 0.5f + 0.5f) * (hi - lo); }

private:
    std::uint32_t state_;
};

// A state-variable filter: low, band and high outputs of one input sample. `cutoff` in Hz,
// `resonance` 0 … 1 (higher rings more).
class Filter {
public:
    struct Out {
        float low, band, high;
    };
    Out Step(float in, float cutoff, float resonance, int rate) {
        const float f = 2.0f * std::sin(kPi * std::fmin(cutoff, rate * 0.45f) / static_cast<float>(rate));
        const float q = 2.0f - 2.0f * std::fmin(std::fmax(resonance, 0.0f), 0.98f);
        low_ += f * band_;
        const float high = in - low_ - q * band_;
        band_ += f * high;
        return {low_, band_, high};
    }

private:
    float low_ = 0.0f, band_ = 0.0f;
};

float Saw(float phase);    // phase in cycles; -1 … 1
float Square(float phase); // -1 or 1
float Triangle(float phase);

// Attack (linear) then exponential decay to -60 dB over `decay` seconds, at time t seconds.
float Pluck(float t, float attack, float decay);
// Linear attack, hold, linear release (all seconds), at time t.
float Gate(float t, float attack, float hold, float release);
inline float Db(float db) { return std::pow(10.0f, db / 20.0f); }
float MidiHz(float note);

// Peak level of a buffer, and scaling so the peak sits at `peakDb` dBFS.
float Peak(const Buffer& b);
void Normalize(Buffer& b, float peakDb);
// Fades the first and last `seconds` so a one-shot starts and ends without a click.
void EdgeFades(Buffer& b, float inSeconds, float outSeconds);

// Writes 16-bit PCM WAV; throws std::runtime_error naming the file when it cannot.
void WriteWav(const Buffer& b, const std::string& path);

} // namespace synth
