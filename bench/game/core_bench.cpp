// The system registry's update pass over 1000 registered systems (each of its own class, as in the
// game), measured alone and as part of a whole frame. Reports the time per system and the heap
// allocations per frame, which must be 0 once the systems are registered.

#include "bench/common/MeasureAllocations.h"
#include "game/core/Framework.h"
#include "game/core/System.h"
#include "game/core/SystemEntry.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/PlayerLoop.h"
#include "platform/engine/Scene.h"

#include <benchmark/benchmark.h>

#include <utility>

namespace {

constexpr int kSystems = 1000;

float sink = 0.0f;

template <int N>
class BenchSystem final : public Game::System<BenchSystem<N>> {
public:
    void OnUpdate(float elapseSeconds, float /*realElapseSeconds*/) override { sink += elapseSeconds * N; }

private:
    friend class Game::SystemBase;
    BenchSystem() = default;
};

template <int N>
void CreateOne() {
    Game::SystemBase::Create<BenchSystem<N>>();
}

// A table rather than a fold expression: clang caps a fold's nesting at 256 operands.
template <int... N>
void CreateSystems(std::integer_sequence<int, N...>) {
    constexpr void (*creators[])() = {&CreateOne<N>...};
    for (auto create : creators)
        create();
}

Game::SystemEntry* SetUpLaunchScene() {
    engine::Runtime::Reset();
    engine::Scene* launch = engine::Scene::Create("Launch");
    engine::GameObject::Create("Framework", launch)->AddComponent<Game::Framework>();
    auto* entry = engine::GameObject::Create("SystemEntry", launch)->AddComponent<Game::SystemEntry>();
    CreateSystems(std::make_integer_sequence<int, kSystems>{});
    engine::PlayerLoop::RunFrames(10, 1.0f / 60.0f);
    return entry;
}

// Runs `frame` once per iteration, counting heap allocations, and reports the figures.
template <class Frame>
void Measure(benchmark::State& state, Frame frame) {
    bench::MeasureAllocations(state, "allocs_per_frame", frame);
    benchmark::DoNotOptimize(sink);
    // Seconds per system update, printed with an SI prefix (n = ns).
    state.counters["per_system"] = benchmark::Counter(
        kSystems, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["systems"] = kSystems;
    engine::Runtime::Reset();
}

void BM_SystemUpdatePass(benchmark::State& state) {
    Game::SystemEntry* entry = SetUpLaunchScene();
    Measure(state, [entry] { entry->UpdateSystems(1.0f / 60.0f, 1.0f / 60.0f); });
}
BENCHMARK(BM_SystemUpdatePass)->Unit(benchmark::kMicrosecond);

// The same pass inside whole frames: the loop, the framework object's late and fixed passes.
void BM_SystemUpdatePassInFrame(benchmark::State& state) {
    SetUpLaunchScene();
    Measure(state, [] { engine::PlayerLoop::RunFrame(1.0f / 60.0f); });
}
BENCHMARK(BM_SystemUpdatePassInFrame)->Unit(benchmark::kMicrosecond);

} // namespace
BENCHMARK_MAIN();
