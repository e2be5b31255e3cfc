// Car damage. BM_DentPanel: one contact denting one panel of the shipped Car01 (its front left
// door, 7320 vertices, and its hood): the dent job over the panel's vertices on the job workers
// (/workers) or on the calling thread (/inline), then the mesh write with its bounds and normals,
// as CarCollisionDeformHandler does per contact; BM_DentJob: the job alone. BM_CarDamageStep: a frame of the
// shipped car with the deceleration stage's damage components, hit on the nose at 30 m/s every frame (a dent
// each 0.1 s, the parts knocked off in the first hits): µs and allocations per frame once every
// part is off.
#include "bench/common/MeasureAllocations.h"
#include "game/AssetTypes.h"
#include "game/car/CarEntity.h"
#include "game/car/damage/CarCollisionDeformHandler.h"
#include "game/car/damage/CarDamageComponents.h"
#include "game/core/Framework.h"
#include "platform/app/EventComponent.h"
#include "platform/asset/AssetDatabase.h"
#include "platform/asset/SceneAsset.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Mesh.h"
#include "platform/engine/MeshFilter.h"
#include "platform/engine/PlayerLoop.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CollisionBuilder.h"
#include "tests/game/car/damage/CrashScene.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

using math::Vector3;

// The shipped car's panel `name` (its own mesh, as the deformation handler takes it).
std::shared_ptr<engine::Mesh> ShippedPanel(const char* name) {
    Game::RegisterAssetTypes();
    auto mesh = asset::AssetDatabase::Load<engine::Mesh>(std::string("Assets/Game/Render/Models/Car01/") +
                                                         name + ".gltf");
    return mesh ? std::make_shared<engine::Mesh>(*mesh) : nullptr;
}

// `writeMesh`: the whole per-contact work; otherwise the dent job alone.
void DentPanel(benchmark::State& state, const char* name, bool workers, bool writeMesh = true) {
    engine::Runtime::Reset();
    auto mesh = ShippedPanel(name);
    if (!mesh) {
        state.SkipWithError("the Car01 panel did not load");
        return;
    }
    const std::vector<Vector3> undented = mesh->vertices();
    Game::Car::DeformJob job;
    job.cacheVertices = Game::Entity::NativeArray<Vector3>(static_cast<int>(undented.size()));
    job.deformRadiusSqr = 0.5f * 0.5f;
    job.CollideMeshDeformMaxReplacement = 0.25f;
    job.localToWorldMatrix = math::Matrix4x4::identity;
    job.worldToLocalMatrix = math::Matrix4x4::identity;
    // A side-on hit in the middle of the panel, 2 cm outside its bounds, moving into it.
    const math::Bounds bounds = mesh->bounds();
    const bool side = bounds.size().x < bounds.size().y;
    job.contactPoint = bounds.center + (side ? Vector3{bounds.extents.x + 0.02f, 0, 0}
                                             : Vector3{0, bounds.extents.y + 0.02f, 0});
    job.relativeVelocity = side ? Vector3{-30.0f, 0, 0} : Vector3{0, -30.0f, 0};
    std::int64_t moved = 0;
    const auto iterations = bench::MeasureAllocations(state, "allocs_per_dent", [&] {
        state.PauseTiming();
        std::copy(undented.begin(), undented.end(), job.cacheVertices.begin());
        state.ResumeTiming();
        if (workers)
            job.Run();
        else
            job.RunInline();
        if (writeMesh) {
            mesh->SetVertices({job.cacheVertices.data(), undented.size()});
            mesh->RecalculateBounds();
            mesh->RecalculateNormals();
        }
    });
    moved = std::count_if(undented.begin(), undented.end(),
                          [&, i = 0](const Vector3& v) mutable { return job.cacheVertices[i++] != v; });
    state.counters["vertices"] = static_cast<double>(undented.size());
    state.counters["vertices_moved"] = static_cast<double>(moved);
    (void)iterations;
    engine::Runtime::Reset();
    asset::AssetDatabase::UnloadAll();
}

void BM_DentPanel_Door_workers(benchmark::State& state) { DentPanel(state, "FrontLeftDoor", true); }
void BM_DentPanel_Door_inline(benchmark::State& state) { DentPanel(state, "FrontLeftDoor", false); }
void BM_DentJob_Door_workers(benchmark::State& state) { DentPanel(state, "FrontLeftDoor", true, false); }
void BM_DentJob_Door_inline(benchmark::State& state) { DentPanel(state, "FrontLeftDoor", false, false); }
void BM_DentPanel_Hood_workers(benchmark::State& state) { DentPanel(state, "Hood", true); }
void BM_DentPanel_Hood_inline(benchmark::State& state) { DentPanel(state, "Hood", false); }

void BM_CarDamageStep(benchmark::State& state) {
    engine::Runtime::Reset();
    engine::Scene::Create("Lv");
    damage_test::CrashScene scene;
    if (const std::string error = scene.Build(); !error.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    Game::Car::CarEntity* car = scene.car;
    engine::GameObject* carObject = scene.carObject;
    auto* blockCollider = scene.block->GetComponent<physics::BoxCollider>();
    auto frame = [&] { scene.Frame(); };
    Game::Car::AddCarDamageComponents(car);
    // The car stands; the block's side of the collision moves into its nose.
    auto hit = [&] {
        const Vector3 nose = carObject->transform()->TransformPoint({0.0f, 0.15f, 2.06f});
        physics::Collision collision;
        physics::CollisionBuilder::Begin(collision, blockCollider, nullptr, {0.0f, 0.0f, -30.0f});
        physics::CollisionBuilder::Add(collision, {nose, Vector3::back, 0.0f, nullptr, blockCollider},
                                       Vector3::zero);
        physics::CollisionBuilder::Add(
            collision, {nose + Vector3{0.7f, 0.0f, 0.0f}, Vector3::back, 0.0f, nullptr, blockCollider},
            Vector3::zero);
        car->OnCollisionEnter(collision);
        frame();
    };
    for (int i = 0; i < 200; ++i) // every droppable part near the nose is off, every dent made once
        hit();
    bench::MeasureAllocations(state, "allocs_per_step", hit);
    engine::Runtime::Reset();
    asset::AssetDatabase::UnloadAll();
}

} // namespace

BENCHMARK(BM_DentPanel_Door_workers)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_DentPanel_Door_inline)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_DentJob_Door_workers)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_DentJob_Door_inline)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_DentPanel_Hood_workers)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_DentPanel_Hood_inline)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_CarDamageStep)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK_MAIN();
