// 1000 running tweens through the real frame loop: 600 transform tweens (moves, scales, rotations,
// punches, shakes, paths) looping forever, 300 float tweens with callbacks and 10 sequences of 10.
// Reports the time per frame and the heap allocations per frame (0 once the pool is warm); a second
// benchmark creates and finishes 100 tweens every frame, which must allocate nothing either.

#include "bench/common/MeasureAllocations.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/PlayerLoop.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Transform.h"
#include "platform/tween/Shortcuts.h"
#include "platform/tween/Tween.h"

#include <benchmark/benchmark.h>

#include <array>
#include <vector>

namespace {

using math::Vector3;
using tween::Ease;
using tween::LoopType;
using tween::Tweens;

// Needs at least 700 transforms and 300 values: 0 to 599 get single tweens, 600 to 699 belong to
// the sequences. The callbacks keep pointers into values and a reference to ticks, so values must
// not be resized and both must outlive the tweens.
void StartThousand(std::vector<engine::Transform*>& transforms, std::vector<float>& values, int& ticks) {
    // Static, so the points outlast this call as the path tweens do.
    static const std::array<Vector3, 3> path{Vector3{1, 2, 0}, Vector3{3, 0, 1}, Vector3{5, 2, 2}};
    for (int i = 0; i < 600; ++i) {
        engine::Transform* t = transforms[static_cast<std::size_t>(i)];
        tween::Tween tw;
        switch (i % 6) {
        case 0:
            tw = tween::DOMove(t, {1, 2, 3}, 1.0f);
            break;
        case 1:
            tw = tween::DOScale(t, 2.0f, 0.7f);
            break;
        case 2:
            tw = tween::DORotate(t, {0, 180, 0}, 1.3f);
            break;
        case 3:
            tw = tween::DOPunchScale(t, {0.2f, 0.2f, 0.2f}, 0.5f);
            break;
        case 4:
            tw = tween::DOShakePosition(t, 0.8f, {0.3f, 0.3f, 0.0f});
            break;
        case 5:
            tw = tween::DOPath(t, path, 2.0f, tween::PathMode::CatmullRom);
            break;
        }
        // Endless loops keep the number of tweens constant while measuring. The modulo walks
        // through the eases in turn and never yields Count itself.
        tw.SetLoops(-1, LoopType::Yoyo).SetEase(static_cast<Ease>(i % static_cast<int>(Ease::Count)));
    }
    for (int i = 0; i < 300; ++i) {
        float* v = &values[static_cast<std::size_t>(i)];
        // The remainders by 3 and 2 combine freely, so both update types occur with the flag on
        // and off: i = 6 is Late with it on, i = 3 is Late with it off.
        Tweens::To<float>([v] { return *v; }, [v](float x) { *v = x; }, 100.0f, 0.9f)
            .SetLoops(-1, LoopType::Restart)
            .SetUpdate(i % 3 == 0 ? tween::UpdateType::Late : tween::UpdateType::Normal, i % 2 == 0)
            .OnStepComplete([&ticks] { ++ticks; });
    }
    for (int s = 0; s < 10; ++s) {
        tween::Sequence seq = Tweens::CreateSequence();
        for (int k = 0; k < 10; ++k) {
            // Ten transforms per sequence with no overlap: s = 3, k = 4 gives 634.
            engine::Transform* t = transforms[static_cast<std::size_t>(600 + s * 10 + k)];
            // Each move is appended behind the one before and followed by a callback, so a
            // sequence takes 10 x 0.1 = 1 s and has one move running at a time.
            seq.Append(tween::DOLocalMove(t, {static_cast<float>(k), 0, 0}, 0.1f)).AppendCallback([&ticks] {
                ++ticks;
            });
        }
        seq.SetLoops(-1, LoopType::Yoyo);
    }
}

void BM_ThousandRunningTweens(benchmark::State& state) {
    engine::Runtime::Reset();
    Tweens::Install();
    std::vector<engine::Transform*> transforms;
    for (int i = 0; i < 700; ++i)
        transforms.push_back(engine::GameObject::Create("T")->transform());
    std::vector<float> values(300, 0.0f);
    int ticks = 0;
    StartThousand(transforms, values, ticks);
    // One second also takes the shorter loops, 0.5 to 0.9 s, past their first restart or turn.
    engine::PlayerLoop::RunFrames(60, 1.0f / 60.0f); // every tween has started
    bench::MeasureAllocations(state, "allocs_per_frame", [] { engine::PlayerLoop::RunFrame(1.0f / 60.0f); });
    // Read before the reset, while the tweens still run.
    state.counters["tweens"] = static_cast<double>(Tweens::ActiveCount());
    benchmark::DoNotOptimize(ticks);
    engine::Runtime::Reset();
}
BENCHMARK(BM_ThousandRunningTweens)->Unit(benchmark::kMicrosecond);

void BM_HundredTweensCreatedAndFinishedPerFrame(benchmark::State& state) {
    engine::Runtime::Reset();
    Tweens::Install();
    std::vector<engine::Transform*> transforms;
    for (int i = 0; i < 100; ++i)
        transforms.push_back(engine::GameObject::Create("T")->transform());
    // A duration of 0.001 s is far below one frame of 1/60 s, so the 100 tweens made here finish
    // in the same frame and the number alive doesn't build up. After the first frame the objects
    // are already at the target, yet each tween still goes through its whole life.
    auto frame = [&] {
        for (engine::Transform* t : transforms)
            tween::DOMove(t, {1, 1, 1}, 0.001f).SetId("Churn").OnComplete([] {});
        engine::PlayerLoop::RunFrame(1.0f / 60.0f);
    };
    // Ten rounds of create and finish let the pool reach the size that one frame needs before
    // allocations are counted.
    for (int i = 0; i < 10; ++i)
        frame();
    bench::MeasureAllocations(state, "allocs_per_frame", frame);
    engine::Runtime::Reset();
}
BENCHMARK(BM_HundredTweensCreatedAndFinishedPerFrame)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
