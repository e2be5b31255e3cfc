/*
 * Turns the bytes of a WAV or Ogg Vorbis file into a clip of interleaved float samples, with
 * integer PCM scaled to run from -1 to just under 1. LoadClip picks LoadWav or LoadOgg by the
 * leading signature, and both LoadClipFile and the registered asset loader go through it. Faults
 * leave through Fail as an AudioLoadError that begins with the clip's name, a form the asset
 * loader relies on when it strips that prefix.
 */
#include "platform/audio/AudioClipLoader.h"

#include "platform/asset/AssetDatabase.h"
#include "platform/asset/TypeRegistry.h"
#include "platform/engine/AudioSource.h"

#include <SDL.h>

#define STB_VORBIS_HEADER_ONLY
#include <stb/stb_vorbis.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace audio {
namespace {

[[noreturn]] void Fail(std::string_view name, const std::string& what) {
    throw AudioLoadError(std::string(name) + ": " + what);
}

// WAV fields are little-endian, so they are put together byte by byte, which works at any
// alignment. The bytes are widened to unsigned first, because shifting a promoted int into bit 31
// could overflow.
std::uint32_t U32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}
std::uint16_t U16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }

bool Starts(std::span<const std::uint8_t> b, std::size_t at, const char* tag) {
    return b.size() >= at + 4 && std::memcmp(b.data() + at, tag, 4) == 0;
}

// Expects a bit depth that LoadWav has let through, since the default branch takes whatever is
// left as 32-bit. Float samples pass unscaled and may lie outside -1 to 1.
float Sample(const std::uint8_t* p, int bits, bool isFloat) {
    if (isFloat) {
        float f;
        std::memcpy(&f, p, 4);
        return f;
    }
    switch (bits) {
    case 8:
        // 8-bit WAV is unsigned with silence at 128: 0 becomes -1, 128 becomes 0 and 255 about
        // 0.992.
        return (static_cast<float>(p[0]) - 128.0f) / 128.0f;
    case 16:
        return static_cast<float>(static_cast<std::int16_t>(U16(p))) / 32768.0f;
    case 24: {
        // The three bytes go into the top of the word so that the shift back down copies the sign:
        // 00 00 80 becomes 0x80000000, then -8388608, which scales to -1.
        const std::int32_t v = static_cast<std::int32_t>(static_cast<std::uint32_t>(p[0]) << 8 |
                                                         static_cast<std::uint32_t>(p[1]) << 16 |
                                                         static_cast<std::uint32_t>(p[2]) << 24) >>
                               8;
        return static_cast<float>(v) / 8388608.0f;
    }
    default:
        return static_cast<float>(static_cast<std::int32_t>(U32(p))) / 2147483648.0f;
    }
}

} // namespace

// Walks the chunks in file order and checks the format afterwards, so fmt and data may come in
// either order and unknown chunks are passed over. If one of them occurs twice, the later one
// counts.
engine::AudioClipPtr LoadWav(std::span<const std::uint8_t> bytes, std::string_view name) {
    if (!Starts(bytes, 0, "RIFF") || !Starts(bytes, 8, "WAVE"))
        Fail(name, "not a WAV file (no RIFF/WAVE header)");
    int format = 0, channels = 0, rate = 0, bits = 0, blockAlign = 0;
    const std::uint8_t* data = nullptr;
    std::size_t dataSize = 0;
    std::size_t at = 12;
    while (at + 8 <= bytes.size()) {
        const std::uint32_t size = U32(bytes.data() + at + 4);
        const std::size_t body = at + 8;
        if (body + size > bytes.size())
            Fail(name, "WAV " + std::string(reinterpret_cast<const char*>(bytes.data() + at), 4) +
                           " chunk is cut off (" + std::to_string(bytes.size() - body) + " of " +
                           std::to_string(size) + " bytes)");
        if (Starts(bytes, at, "fmt ")) {
            if (size < 16) Fail(name, "WAV fmt chunk too short");
            const std::uint8_t* f = bytes.data() + body;
            format = U16(f);
            channels = U16(f + 2);
            // A rate above 2147483647 turns negative here and is refused by the rate check below.
            rate = static_cast<int>(U32(f + 4));
            blockAlign = U16(f + 12);
            bits = U16(f + 14);
            if (format == 0xFFFE && size >= 26) format = U16(f + 24); // extensible: the sub-format's tag
        } else if (Starts(bytes, at, "data")) {
            data = bytes.data() + body;
            dataSize = size;
        }
        // Chunks are padded to an even length: a size of 5 moves on by 6 bytes after the header.
        at = body + size + (size & 1u);
    }
    if (format == 0) Fail(name, "WAV fmt chunk missing");
    if (!data) Fail(name, "WAV data chunk missing");
    const bool isFloat = format == 3;
    if (format != 1 && !isFloat)
        Fail(name, "unsupported WAV encoding " + std::to_string(format) + " (PCM or float only)");
    if (isFloat ? bits != 32 : (bits != 8 && bits != 16 && bits != 24 && bits != 32))
        Fail(name, "unsupported WAV sample size " + std::to_string(bits) + " bits");
    if (channels != 1 && channels != 2)
        Fail(name, std::to_string(channels) + " channels (mono or stereo only)");
    if (rate <= 0) Fail(name, "WAV sample rate " + std::to_string(rate));
    const int bytesPerSample = bits / 8;
    // Samples are read as tightly packed, so 16-bit stereo must have a block of 2 * 2 = 4 bytes.
    // Passing this also means blockAlign is not zero for the division below.
    if (blockAlign != bytesPerSample * channels) Fail(name, "WAV block size does not match its format");
    // Rounds down, dropping a partial last frame: 10 bytes in blocks of 4 give 2 frames.
    const std::size_t frames = dataSize / static_cast<std::size_t>(blockAlign);
    std::vector<float> samples(frames * static_cast<std::size_t>(channels));
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = Sample(data + i * static_cast<std::size_t>(bytesPerSample), bits, isFloat);
    return std::make_shared<engine::AudioClip>(name, channels, rate, std::move(samples));
}

engine::AudioClipPtr LoadOgg(std::span<const std::uint8_t> bytes, std::string_view name) {
    if (!Starts(bytes, 0, "OggS")) Fail(name, "not an Ogg file (no OggS signature)");
    int channels = 0, rate = 0;
    short* decoded = nullptr;
    const int frames =
        stb_vorbis_decode_memory(bytes.data(), static_cast<int>(bytes.size()), &channels, &rate, &decoded);
    // stb_vorbis allocates the samples with malloc; taking ownership before the checks frees them
    // when Fail throws.
    std::unique_ptr<short, void (*)(void*)> owned(decoded, &std::free);
    if (frames < 0 || !decoded) Fail(name, "not a readable Ogg Vorbis stream");
    if (channels != 1 && channels != 2)
        Fail(name, std::to_string(channels) + " channels (mono or stereo only)");
    // The frame count is per channel, so 100 stereo frames hold 200 interleaved values.
    std::vector<float> samples(static_cast<std::size_t>(frames) * static_cast<std::size_t>(channels));
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<float>(decoded[i]) / 32768.0f;
    return std::make_shared<engine::AudioClip>(name, channels, rate, std::move(samples));
}

engine::AudioClipPtr LoadClip(std::span<const std::uint8_t> bytes, std::string_view name) {
    if (Starts(bytes, 0, "OggS")) return LoadOgg(bytes, name);
    if (Starts(bytes, 0, "RIFF")) return LoadWav(bytes, name);
    Fail(name, "not a WAV or Ogg file");
}

engine::AudioClipPtr LoadClipFile(const std::string& path) {
    SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
    if (!file) Fail(path, "cannot open (" + std::string(SDL_GetError()) + ")");
    std::vector<std::uint8_t> bytes;
    const Sint64 size = SDL_RWsize(file);
    // An empty file, or one whose size SDL cannot tell, leaves no bytes, and LoadClip then refuses
    // it as not a sound file.
    if (size > 0) {
        bytes.resize(static_cast<std::size_t>(size));
        const std::size_t got = SDL_RWread(file, bytes.data(), 1, bytes.size());
        bytes.resize(got);
    }
    // Closed before decoding, because LoadClip may throw.
    SDL_RWclose(file);
    return LoadClip(bytes, path);
}

void RegisterAssetLoaders() {
    auto load = [](const asset::LoadContext& c) -> engine::AudioClipPtr {
        const auto* data = reinterpret_cast<const std::uint8_t*>(c.bytes.data());
        try {
            return LoadClip({data, c.bytes.size()}, c.path);
        } catch (const AudioLoadError& e) {
            // The decoder's message starts with the name it was given; the asset error adds the file.
            std::string problem = e.what();
            const std::string prefix = std::string(c.path) + ": ";
            if (problem.rfind(prefix, 0) == 0) problem.erase(0, prefix.size());
            throw asset::AssetError(c.Where(), problem);
        }
    };
    asset::AssetDatabase::RegisterLoader<const engine::AudioClip>(".wav", load);
    asset::AssetDatabase::RegisterLoader<const engine::AudioClip>(".ogg", load);
    asset::TypeRegistry::RegisterComponent<engine::AudioSource>("AudioSource");
}

} // namespace audio
