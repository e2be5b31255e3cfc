// One physics step of a car riding the water: the water detector's box query, the water force
// (buoyancy at two points, slowing, spin and pitch) and the water effects (camera, projection,
// particles), then the world's step. Reports µs and allocations per step.
#include "bench/common/MeasureAllocations.h"
#include "game/track/CarForceInWater.h"
#include "game/track/CarWaterAreaFX.h"
#include "game/track/CarWaterDetector.h"
#include "platform/physics/Physics.h"
#include "tests/game/track/WaterCar.h"

#include <benchmark/benchmark.h>

namespace {

using math::Vector3;

void BM_CarWaterStep(benchmark::State& state) {
    engine::Runtime::Reset();
    engine::Scene::Create("Water");
    auto* root = engine::GameObject::Create("Framework");
    root->AddComponent<fw::EventComponent>();
    root->AddComponent<Game::Framework>();
    engine::PlayerLoop::RunFrame(1.0f / 60.0f);

    auto* pool = engine::GameObject::Create("Pool");
    pool->SetLayer(Game::Utility::GameLayer::Water);
    pool->transform()->SetPosition({0.0f, -5.0f, 5000.0f});
    auto* water = pool->AddComponent<physics::BoxCollider>();
    water->SetSize({40.0f, 10.0f, 10000.0f});
    water->SetIsTrigger(true);
    std::vector<engine::ParticleSystem*> fx;
    for (const char* name : {"Splash", "Surface", "Left", "Right"})
        fx.push_back(engine::GameObject::Create(name)->AddComponent<engine::ParticleSystem>());
    auto* camera = engine::GameObject::Create("FxCamera")->AddComponent<engine::Camera>();
    camera->orthographic = true;
    auto* mesh = engine::GameObject::Create("WaterMesh")->AddComponent<engine::MeshRenderer>();
    auto* area = engine::GameObject::Create("WaterArea")->AddComponent<Game::Level::WaterArea>();
    water_test::Wire wire;
    wire.assets["waterAreaSetting"] = std::make_shared<Game::Car::Setting::CarWaterAreaSetting>();
    wire.objects = {{"waterSplashFX", fx[0]},         {"waterSurfaceFX", fx[1]},
                    {"leftWaterFX", fx[2]},           {"rightWaterFX", fx[3]},
                    {"waterSurfaceFxCamera", camera}, {"waterMeshRenderer", mesh},
                    {"waterSurfaceCollider", water}};
    wire.ranges["waterSurfaceFxShowRangeToWaterSurface"] = {-1.0f, 1.0f};
    area->Visit(wire);
    area->OnSceneLoadComplete();

    water_test::TestCar* car = water_test::MakeCar({0.0f, -0.3f, 10.0f});
    car->no2 = true; // floats and keeps its speed: the step stays the same kind of step throughout
    car->body->SetUseGravity(true);
    car->body->SetDrag(1.5f);
    car->body->SetVelocity({0.0f, 0.0f, 40.0f});
    car->AddComponent(new Game::Car::CarWaterDetector());
    car->AddComponent(new Game::Car::CarWaterAreaFX());
    physics::Physics::SyncTransforms();
    for (int i = 0; i < 50; ++i) { // into the water and settled, the water force attached
        car->OnFixedUpdate(water_test::kDt, water_test::kDt);
        physics::Physics::Simulate(water_test::kDt);
    }
    if (!car->ContainComponent(Game::Car::CarForceInWater::UniqueId())) {
        state.SkipWithError("the car did not reach the water");
        return;
    }
    bench::MeasureAllocations(state, "allocs_per_step", [&] {
        // Back to the pool's start before the car would leave its far end.
        if (const Vector3 p = car->body->position(); p.z > 9000.0f) car->body->SetPosition({p.x, p.y, 10.0f});
        car->OnFixedUpdate(water_test::kDt, water_test::kDt);
        physics::Physics::Simulate(water_test::kDt);
    });
    engine::Runtime::Reset();
}
BENCHMARK(BM_CarWaterStep)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
