/*
 * Creates sample buffers, computes waveforms and envelopes, sets levels and writes 16-bit WAV
 * files. Oscillators and envelopes keep no state: callers evaluate them frame by frame and sum the
 * results into a buffer from Mono or Stereo. Normalize then sets the peak, EdgeFades can soften
 * the ends, and WriteWav stores the result.
 */
#include "Synth.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>

namespace synth {

Buffer Mono(float seconds, int rate) {
    Buffer b;
    b.rate = rate;
    b.channels = 1;
    b.samples.assign(static_cast<std::size_t>(std::lround(seconds * static_cast<float>(rate))), 0.0f);
    return b;
}

Buffer Stereo(float seconds, int rate) {
    Buffer b = Mono(seconds, rate);
    b.channels = 2;
    b.samples.resize(b.samples.size() * 2, 0.0f);
    return b;
}

float Saw(float phase) { return 2.0f * (phase - std::floor(phase)) - 1.0f; }
float Square(float phase) { return phase - std::floor(phase) < 0.5f ? 1.0f : -1.0f; }
// Starts at -1, crosses 0 at a quarter cycle and peaks at 1 halfway.
float Triangle(float phase) { return 1.0f - 4.0f * std::fabs(phase - std::floor(phase) - 0.5f); }

float Pluck(float t, float attack, float decay) {
    if (t < 0.0f) return 0.0f;
    if (t < attack) return t / attack;
    // 6.9078 is ln(1000), so the level is 0.001 once decay seconds have passed.
    return std::exp(-6.9078f * (t - attack) / decay); // -60 dB after `decay`
}

float Gate(float t, float attack, float hold, float release) {
    if (t < 0.0f) return 0.0f;
    if (t < attack) return t / attack;
    if (t < attack + hold) return 1.0f;
    const float r = t - attack - hold;
    return r < release ? 1.0f - r / release : 0.0f;
}

float MidiHz(float note) { return 440.0f * std::pow(2.0f, (note - 69.0f) / 12.0f); }

float Peak(const Buffer& b) {
    float peak = 0.0f;
    for (float s : b.samples)
        peak = std::max(peak, std::fabs(s));
    return peak;
}

void Normalize(Buffer& b, float peakDb) {
    const float peak = Peak(b);
    // Silence has no peak to scale and would divide by zero.
    if (peak <= 0.0f) return;
    const float gain = Db(peakDb) / peak;
    for (float& s : b.samples)
        s *= gain;
}

void EdgeFades(Buffer& b, float inSeconds, float outSeconds) {
    const int frames = b.frames();
    // Capped for short buffers; where the two fades overlap, the smaller gain wins.
    const int in = std::min(frames, static_cast<int>(inSeconds * static_cast<float>(b.rate)));
    const int out = std::min(frames, static_cast<int>(outSeconds * static_cast<float>(b.rate)));
    for (int f = 0; f < frames; ++f) {
        float g = 1.0f;
        if (f < in) g = std::min(g, static_cast<float>(f) / static_cast<float>(in));
        if (f >= frames - out) g = std::min(g, static_cast<float>(frames - 1 - f) / static_cast<float>(out));
        for (int c = 0; c < b.channels; ++c)
            b.samples[static_cast<std::size_t>(f * b.channels + c)] *= g;
    }
}

namespace {
// Low byte first, as WAV requires: 44100 (0xAC44) in four bytes becomes 44 AC 00 00.
void Put(std::FILE* f, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i)
        std::fputc(static_cast<int>((v >> (8 * i)) & 0xff), f);
}
} // namespace

void WriteWav(const Buffer& b, const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) throw std::runtime_error(path + ": cannot write");
    const auto dataBytes = static_cast<std::uint32_t>(b.samples.size() * 2);
    std::fputs("RIFF", f);
    // The RIFF size leaves out its own first 8 bytes: 36 of header remain, plus the data.
    Put(f, 36 + dataBytes, 4);
    std::fputs("WAVEfmt ", f);
    Put(f, 16, 4);
    Put(f, 1, 2);
    Put(f, static_cast<std::uint32_t>(b.channels), 2);
    Put(f, static_cast<std::uint32_t>(b.rate), 4);
    Put(f, static_cast<std::uint32_t>(b.rate * b.channels * 2), 4);
    Put(f, static_cast<std::uint32_t>(b.channels * 2), 2);
    Put(f, 16, 2);
    std::fputs("data", f);
    Put(f, dataBytes, 4);
    for (float s : b.samples) {
        // Anything beyond full scale would not fit 16 bits and would wrap into loud noise.
        const float c = std::clamp(s, -1.0f, 1.0f);
        const auto v = static_cast<std::int16_t>(std::lround(c * 32767.0f));
        Put(f, static_cast<std::uint16_t>(v), 2);
    }
    // Closing flushes buffered bytes, so a full disk may show only here.
    if (std::fclose(f) != 0) throw std::runtime_error(path + ": write failed");
}

} // namespace synth
