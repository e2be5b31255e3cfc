// The sounds the game ships (made by tools/sound_synth): each loads, has its intended length, does
// not clip, is not silent, and the loops have no seam. Played all at once they still do not clip.
#include "platform/audio/AudioClipLoader.h"
#include "platform/engine/AudioMixer.h"
#include "platform/engine/AudioSource.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct Shipped {
    const char* file;
    float minSeconds, maxSeconds;
    bool loop;
};

const Shipped kSounds[] = {
    {"engine_hum.wav", 0.5f, 2.0f, true},      {"shift_click.wav", 0.03f, 0.2f, false},
    {"shift_perfect.wav", 0.4f, 1.2f, false},  {"shift_late.wav", 0.1f, 0.6f, false},
    {"countdown_beep.wav", 0.1f, 0.3f, false}, {"countdown_go.wav", 0.3f, 1.0f, false},
    {"no2_whoosh.wav", 0.5f, 1.5f, false},     {"no2_burn.wav", 0.5f, 2.0f, true},
    {"splash.wav", 0.4f, 1.5f, false},         {"bounce.wav", 0.2f, 0.8f, false},
    {"crash.wav", 0.3f, 1.2f, false},          {"part_clatter.wav", 0.4f, 1.5f, false},
    {"coin_tick.wav", 0.05f, 0.25f, false},    {"button_tap.wav", 0.03f, 0.15f, false},
    {"music_home.ogg", 6.0f, 20.0f, true},     {"music_water.ogg", 6.0f, 20.0f, true},
    {"music_slope.ogg", 6.0f, 20.0f, true},    {"music_air.ogg", 6.0f, 20.0f, true},
};

std::string SoundDir() {
    const char* assets = std::getenv("GR_ASSETS");
    return std::string(assets ? assets : "assets") + "/Game/Sound/";
}

engine::AudioClipPtr Load(const char* file) { return audio::LoadClipFile(SoundDir() + file); }

float Rms(const engine::AudioClip& c, float from, float to) {
    const int ch = c.channels();
    const auto a = static_cast<std::size_t>(std::clamp(from, 0.0f, c.length()) * c.frequency()) * ch;
    const auto b = static_cast<std::size_t>(std::clamp(to, 0.0f, c.length()) * c.frequency()) * ch;
    double sum = 0.0;
    for (std::size_t i = a; i < b; ++i)
        sum += static_cast<double>(c.data()[i]) * c.data()[i];
    return b > a ? static_cast<float>(std::sqrt(sum / static_cast<double>(b - a))) : 0.0f;
}

float CrossingsPerSecond(const engine::AudioClip& c) {
    int n = 0;
    for (std::size_t i = 1; i < c.data().size(); ++i)
        n += c.data()[i - 1] < 0.0f && c.data()[i] >= 0.0f;
    return static_cast<float>(n) / c.length();
}

TEST(ShippedSounds, EachLoadsWithItsLengthWithoutClippingOrSilence) {
    for (const Shipped& s : kSounds) {
        SCOPED_TRACE(s.file);
        const engine::AudioClipPtr clip = Load(s.file);
        EXPECT_GE(clip->length(), s.minSeconds);
        EXPECT_LE(clip->length(), s.maxSeconds);
        EXPECT_LT(clip->peak(), 0.9f);                       // headroom left for the mix
        EXPECT_GT(Rms(*clip, 0.0f, clip->length()), 0.003f); // above -50 dBFS
        if (!s.loop) continue;
        // A seamless loop: the step from the last frame back to the first is no bigger than the
        // file's own steps between neighbours.
        const int ch = clip->channels();
        const std::vector<float>& d = clip->data();
        for (int c = 0; c < ch; ++c) {
            float largest = 0.0f;
            for (std::size_t i = static_cast<std::size_t>(ch + c); i < d.size();
                 i += static_cast<std::size_t>(ch))
                largest = std::max(largest, std::fabs(d[i] - d[i - static_cast<std::size_t>(ch)]));
            EXPECT_LE(
                std::fabs(d[static_cast<std::size_t>(c)] - d[d.size() - static_cast<std::size_t>(ch - c)]),
                largest);
        }
    }
}

TEST(ShippedSounds, JudgementsAndCountdownSoundDifferent) {
    // The last countdown beep is an octave above the others.
    const float beep = CrossingsPerSecond(*Load("countdown_beep.wav"));
    const float go = CrossingsPerSecond(*Load("countdown_go.wav"));
    EXPECT_GT(go, 1.8f * beep);
    // The Perfect chime still rings when the plain click has long stopped.
    const engine::AudioClipPtr click = Load("shift_click.wav");
    const engine::AudioClipPtr perfect = Load("shift_perfect.wav");
    EXPECT_LT(Rms(*click, 0.1f, 0.15f), 0.002f);
    EXPECT_GT(Rms(*perfect, 0.2f, 0.5f), 0.01f);
}

TEST(ShippedSounds, EverythingPlayingAtOnceDoesNotClip) {
    engine::Runtime::Reset();
    engine::AudioMixer::Reset();
    engine::AudioMixer::SetOutputRate(44100);
    // Every sound starts within half a second, 30 ms apart (a crash during NO2 and a shift over the
    // hum and the music), and the mix runs on for a second.
    std::vector<float> out(1323 * 2);
    float peak = 0.0f, lowestGain = 1.0f;
    auto mix = [&] {
        engine::AudioMixer::Mix(out.data(), 1323);
        for (float v : out)
            peak = std::max(peak, std::fabs(v));
        lowestGain = std::min(lowestGain, engine::AudioMixer::LimiterGain());
    };
    for (const Shipped& s : kSounds) {
        auto* source = engine::GameObject::Create(s.file)->AddComponent<engine::AudioSource>();
        source->SetClip(Load(s.file));
        source->SetLoop(s.loop);
        source->SetOutputGroup(std::string(s.file).rfind("music_", 0) == 0 ? engine::AudioGroup::Music
                                                                           : engine::AudioGroup::Effects);
        source->Play();
        mix();
    }
    for (int block = 0; block < 33; ++block)
        mix();
    EXPECT_LE(peak, engine::AudioMixer::kCeiling + 1e-6f);
    EXPECT_GT(peak, 0.3f);
    // The levels are balanced so that even this extreme moment is only mildly turned down.
    EXPECT_GT(lowestGain, 0.4f);
    RecordProperty("lowest_limiter_gain", std::to_string(lowestGain));
    engine::Runtime::Reset();
    engine::AudioMixer::Reset();
    engine::AudioMixer::SetOutputRate(48000);
}

} // namespace
