// Raw throughput of the physics queries on a 500 m road of 100 static boxes with scenery beside it:
//   RaycastSerial/N   N wheel-sized rays (0.6 m, down onto the road) cast one by one
//   RaycastBatch/N/T  the same N rays as one Physics::RaycastBatch with 8 commands per job, on at
//                     most T threads (0: all the machine has)
//   PhysicsStep       one world step with a falling box and a resting one, plus the messages
// Each reports the heap allocations per iteration (allocs_per_iteration), which must be 0.

#include "bench/common/MeasureAllocations.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Transform.h"
#include "platform/jobs/ParallelFor.h"
#include "platform/math/Random.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RaycastCommand.h"
#include "platform/physics/RaycastHit.h"
#include "platform/physics/Rigidbody.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

using math::Vector3;

void BuildRoad() {
    engine::Runtime::Reset();
    for (int i = 0; i < 100; ++i) {
        engine::GameObject* go = engine::GameObject::Create("road" + std::to_string(i));
        go->transform()->SetPosition(Vector3{0, -0.5f, 2.5f + 5.0f * static_cast<float>(i)});
        go->SetLayer(7);
        go->AddComponent<physics::BoxCollider>()->SetSize(Vector3{8, 1, 5});
        // Scenery the rays' mask leaves out.
        engine::GameObject* side = engine::GameObject::Create("rail" + std::to_string(i));
        side->transform()->SetPosition(Vector3{4.5f, 0.5f, 2.5f + 5.0f * static_cast<float>(i)});
        side->AddComponent<physics::BoxCollider>()->SetSize(Vector3{0.2f, 1, 5});
    }
    // Builds the Bullet side of the new scene now, outside the measured loop.
    physics::Physics::SyncTransforms();
}

std::vector<physics::RaycastCommand> WheelRays(int count) {
    math::Random random(7);
    std::vector<physics::RaycastCommand> commands(static_cast<std::size_t>(count));
    for (auto& c : commands) {
        c.from = Vector3{random.NextRange(-3.0f, 3.0f), 0.3f, random.NextRange(0.0f, 500.0f)};
        c.direction = Vector3{random.NextRange(-0.3f, 0.3f), -1, random.NextRange(-0.3f, 0.3f)};
        c.distance = 0.6f;
        c.layerMask = 1 << 7;
    }
    return commands;
}

void BM_RaycastSerial(benchmark::State& state) {
    BuildRoad();
    const auto commands = WheelRays(static_cast<int>(state.range(0)));
    std::vector<physics::RaycastHit> hits(commands.size());
    std::uint64_t allocations = 0, iterations = 0;
    for (auto _ : state) {
        support::AllocationScope scope;
        for (std::size_t i = 0; i < commands.size(); ++i) {
            const auto& c = commands[i];
            physics::Physics::Raycast(c.from, c.direction, hits[i], c.distance, c.layerMask);
        }
        benchmark::DoNotOptimize(hits.data());
        allocations += scope.count();
        ++iterations;
    }
    state.counters["allocs_per_iteration"] =
        static_cast<double>(allocations) / static_cast<double>(iterations);
    state.SetItemsProcessed(static_cast<std::int64_t>(iterations * commands.size()));
    engine::Runtime::Reset();
}
BENCHMARK(BM_RaycastSerial)->Arg(9)->Arg(25)->Arg(256)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_RaycastBatch(benchmark::State& state) {
    jobs::SetWorkerCount(static_cast<int>(state.range(1)));
    BuildRoad();
    const auto commands = WheelRays(static_cast<int>(state.range(0)));
    std::vector<physics::RaycastHit> hits(commands.size());
    physics::Physics::RaycastBatch(commands, hits, 8); // warm the workers' stacks
    std::uint64_t allocations = 0, iterations = 0;
    for (auto _ : state) {
        support::AllocationScope scope;
        physics::Physics::RaycastBatch(commands, hits, 8);
        benchmark::DoNotOptimize(hits.data());
        allocations += scope.count();
        ++iterations;
    }
    state.counters["allocs_per_iteration"] =
        static_cast<double>(allocations) / static_cast<double>(iterations);
    state.counters["threads"] = jobs::WorkerCount();
    state.SetItemsProcessed(static_cast<std::int64_t>(iterations * commands.size()));
    jobs::SetWorkerCount(0);
    engine::Runtime::Reset();
}
BENCHMARK(BM_RaycastBatch)
    ->ArgsProduct({{9, 25, 256, 10000}, {1, 4, 0}})
    ->ArgNames({"rays", "threads"})
    ->Unit(benchmark::kMicrosecond);

void BM_PhysicsStep(benchmark::State& state) {
    BuildRoad();
    engine::GameObject* box = engine::GameObject::Create("box");
    box->AddComponent<physics::BoxCollider>();
    auto* body = box->AddComponent<physics::Rigidbody>();
    std::uint64_t allocations = 0, iterations = 0;
    for (auto _ : state) {
        // Dropped again every second so it keeps landing (and sending messages).
        if (iterations % 50 == 0) {
            body->SetPosition(Vector3{0, 2, 10});
            body->SetVelocity(Vector3::zero);
        }
        support::AllocationScope scope;
        physics::Physics::Simulate(0.02f);
        allocations += scope.count();
        ++iterations;
    }
    state.counters["allocs_per_iteration"] =
        static_cast<double>(allocations) / static_cast<double>(iterations);
    engine::Runtime::Reset();
}
BENCHMARK(BM_PhysicsStep)->Unit(benchmark::kMicrosecond);

} // namespace
BENCHMARK_MAIN();
