// A car coasting on a slope level: one physics step of its slope components (the road ray, the car
// turned along the road, the slope speed written into the body) and the trampoline handler's frame,
// then the world's step; and a trampoline bounce with its record counted down. Reports µs and
// allocations per step.
#include "bench/common/MeasureAllocations.h"
#include "game/car/CarEntity.h"
#include "game/car/setting/SlopeSetting.h"
#include "game/core/Framework.h"
#include "game/track/CarSlopeDynamicControl.h"
#include "game/track/CarSlopePowerControl.h"
#include "game/track/CarTrampolineHandler.h"
#include "game/track/Slope.h"
#include "game/track/Trampoline.h"
#include "game/util/GameLayer.h"
#include "platform/app/EventComponent.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/PlayerLoop.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Transform.h"
#include "platform/math/Quaternion.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "tests/game/track/WaterCar.h"

#include <benchmark/benchmark.h>

namespace {

using math::Vector3;
constexpr float kDt = 0.02f;

// The framework, a 10 km road pitched 12 deg down from the origin, the level's Slope, and a shown
// car on the road with the slope components and the trampoline handler.
Game::Car::CarEntity* MakeSlopeLevel() {
    engine::Runtime::Reset();
    engine::Scene::Create("Slope");
    auto* root = engine::GameObject::Create("Framework");
    root->AddComponent<fw::EventComponent>();
    root->AddComponent<Game::Framework>();
    engine::PlayerLoop::RunFrame(kDt);

    auto* road = engine::GameObject::Create("Road");
    road->SetLayer(Game::Utility::GameLayer::Road);
    road->transform()->SetRotation(math::Quaternion::Euler(12.0f, 0.0f, 0.0f));
    auto* box = road->AddComponent<physics::BoxCollider>();
    box->SetCenter({0.0f, -0.5f, 5000.0f});
    box->SetSize({12.0f, 1.0f, 10000.0f});

    auto* slope = engine::GameObject::Create("Slope")->AddComponent<Game::Level::Slope>();
    water_test::Wire wire;
    wire.assets["slopeSetting"] = std::make_shared<Game::Car::Setting::SlopeSetting>();
    wire.floats["slopeEndY"] = 10.0f;
    slope->Visit(wire);
    slope->OnSceneLoadComplete();

    engine::GameObject* object = engine::GameObject::Create("Car");
    object->SetLayer(Game::Utility::GameLayer::Car);
    object->transform()->SetPosition({0.0f, 0.3f, 1.0f});
    auto* body = object->AddComponent<physics::Rigidbody>();
    body->SetMass(1000.0f);
    body->SetUseGravity(false);
    object->AddComponent<physics::BoxCollider>()->SetSize({1.8f, 0.5f, 4.0f});
    auto* car = object->AddComponent<Game::Car::CarEntity>();
    car->SetRigidbody(body);
    car->OnInit({});
    car->OnShow({});
    body->SetVelocity({0.0f, 0.0f, 40.0f});
    physics::Physics::SyncTransforms();
    car->AddComponent(new Game::Car::CarTrampolineHandler());
    car->AddComponent(new Game::Car::CarSlopeDynamicControl());
    car->AddComponent(new Game::Car::CarSlopePowerControl());
    return car;
}

void BM_CarSlopeStep(benchmark::State& state) {
    Game::Car::CarEntity* car = MakeSlopeLevel();
    physics::Rigidbody* body = car->Rigidbody();
    for (int i = 0; i < 20; ++i) { // on the road, the direction measured
        car->OnUpdate(kDt, kDt);
        car->OnFixedUpdate(kDt, kDt);
        physics::Physics::Simulate(kDt);
    }
    if (!car->ContainComponent(Game::Car::CarSlopePowerControl::UniqueId())) {
        state.SkipWithError("the slope control let go of the car");
        return;
    }
    bench::MeasureAllocations(state, "allocs_per_step", [&] {
        // Back up the road before the car runs off its far end; the speed is held.
        if (const Vector3 p = body->position(); p.z > 9000.0f) {
            body->SetPosition({p.x, 0.3f, 1.0f});
            body->SetVelocity({0.0f, 0.0f, 40.0f});
        }
        car->OnUpdate(kDt, kDt);
        car->OnFixedUpdate(kDt, kDt);
        physics::Physics::Simulate(kDt);
    });
    engine::Runtime::Reset();
}
BENCHMARK(BM_CarSlopeStep)->Unit(benchmark::kMicrosecond);

// A bounce off a trampoline, then the frames until its record has gone (51 frames of 0.02 s).
void BM_TrampolineBounce(benchmark::State& state) {
    Game::Car::CarEntity* car = MakeSlopeLevel();
    auto* object = engine::GameObject::Create("Trampoline");
    object->SetLayer(Game::Utility::GameLayer::Trampoline);
    auto* trigger = object->AddComponent<physics::BoxCollider>();
    trigger->SetIsTrigger(true);
    object->AddComponent<Game::Level::Trampoline>();
    auto* handler =
        car->GetComponent<Game::Car::CarTrampolineHandler>(Game::Car::CarTrampolineHandler::UniqueId());
    car->RemoveComponent(Game::Car::CarSlopePowerControl::UniqueId());
    bench::MeasureAllocations(state, "allocs_per_bounce", [&] {
        car->Rigidbody()->SetVelocity({0.0f, 0.0f, 30.0f});
        handler->OnTriggerEnter(trigger);
        for (int frame = 0; frame < 51; ++frame)
            car->OnUpdate(kDt, kDt);
    });
    if (!handler->TrampolineUsedRecords().empty()) state.SkipWithError("the record outlived its second");
    engine::Runtime::Reset();
}
BENCHMARK(BM_TrampolineBounce)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
