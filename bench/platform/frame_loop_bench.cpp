// The frame loop under a typical load: 1000 behaviours with an Update, 100 tasks waiting on the
// task library (frames, delays, predicates) and 100 frame routines. Reports the time per frame
// and the heap allocations per frame, which must stay 0 once everything is running.

#include "bench/common/MeasureAllocations.h"
#include "platform/engine/Coroutine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/PlayerLoop.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"
#include "platform/task/DelayAwaiter.h"
#include "platform/task/NextFrameAwaiter.h"
#include "platform/task/Task.h"
#include "platform/task/WaitUntilAwaiter.h"

#include <benchmark/benchmark.h>

namespace {

class Spinner final : public engine::Behaviour {
public:
    float angle = 0.0f;
    void Update() override { angle += 90.0f * engine::Time::deltaTime(); }
};

class RoutineHost final : public engine::Behaviour {};

bool running = true;
int counter = 0;

task::Task<void> FrameWaiter() {
    while (running)
        co_await task::NextFrame();
}
task::Task<void> DelayWaiter() {
    while (running)
        co_await task::Delay(50);
}
task::Task<void> PredicateWaiter() {
    while (running)
        co_await task::WaitUntil([] { return (++counter & 7) == 0 || !running; });
}

engine::IEnumerator Routine() {
    for (;;) {
        co_yield nullptr;
        co_yield engine::WaitForSeconds{0.05f};
    }
}

void BM_FrameLoop(benchmark::State& state) {
    engine::Runtime::Reset();
    running = true;
    engine::Scene::Create("Bench");
    for (int i = 0; i < 1000; ++i)
        engine::GameObject::Create("Spinner")->AddComponent<Spinner>();
    auto* host = engine::GameObject::Create("Routines")->AddComponent<RoutineHost>();
    for (int i = 0; i < 34; ++i) {
        FrameWaiter().Forget();
        DelayWaiter().Forget();
        PredicateWaiter().Forget();
    }
    for (int i = 0; i < 100; ++i)
        host->StartCoroutine(Routine());
    // Warm up: first frames start behaviours and size the loop's lists.
    engine::PlayerLoop::RunFrames(120, 1.0f / 60.0f);

    bench::MeasureAllocations(state, "allocs_per_frame", [] { engine::PlayerLoop::RunFrame(1.0f / 60.0f); });
    state.counters["behaviours"] = 1000;
    state.counters["waiting_tasks"] = 102;
    running = false;
    engine::PlayerLoop::RunFrames(10, 0.1f);
    engine::Runtime::Reset();
}
BENCHMARK(BM_FrameLoop)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
