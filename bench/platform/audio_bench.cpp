// The mixer's cost on the audio thread: one 512-frame block (about 11 ms of sound at 48 kHz) with
// every voice busy (48 looping clips at assorted pitches, mono and stereo), limiter included.
// Reports the time per block and the heap allocations per block, which must be 0.

#include "bench/common/MeasureAllocations.h"
#include "platform/engine/AudioMixer.h"
#include "platform/engine/AudioSource.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

void BM_MixFullVoicePool(benchmark::State& state) {
    engine::Runtime::Reset();
    engine::AudioMixer::Reset();
    engine::AudioMixer::SetOutputRate(48000);
    for (int i = 0; i < engine::AudioMixer::kMaxVoices; ++i) {
        const int channels = i % 3 == 0 ? 2 : 1;
        std::vector<float> samples(static_cast<std::size_t>(44100 * channels));
        for (std::size_t k = 0; k < samples.size(); ++k)
            samples[k] = 0.5f * std::sin(static_cast<float>(k) * 0.01f * static_cast<float>(i + 1));
        auto* source = engine::GameObject::Create("S")->AddComponent<engine::AudioSource>();
        source->SetClip(std::make_shared<engine::AudioClip>("tone", channels, 44100, std::move(samples)));
        source->SetLoop(true);
        source->SetPitch(0.5f + 0.05f * static_cast<float>(i));
        source->Play();
    }
    std::vector<float> out(512 * 2);
    bench::MeasureAllocations(state, "allocs_per_block", [&] { engine::AudioMixer::Mix(out.data(), 512); });
    state.counters["voices"] = engine::AudioMixer::ActiveVoices();
    engine::Runtime::Reset();
    engine::AudioMixer::Reset();
}
BENCHMARK(BM_MixFullVoicePool)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
