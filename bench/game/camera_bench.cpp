// The level camera rig's work per frame with the Car01 template driving at speed: the rig's update
// (components: focus updater, switcher, boost timer), its late update (the live dolly shot slid
// along the car's rail) and the brain's evaluation, with the follow shot live and during the boost
// shot's blend out of it. Reports allocs_per_frame, which must be 0: the rig runs every frame of a
// race.

#include "bench/common/MeasureAllocations.h"
#include "game/AssetTypes.h"
#include "game/camera/GameUtility.h"
#include "game/camera/LevelCameraEntity.h"
#include "game/car/CarEntity.h"
#include "game/car/GameUtility.h"
#include "game/core/Framework.h"
#include "platform/app/EventComponent.h"
#include "platform/asset/AssetDatabase.h"
#include "platform/asset/SceneAsset.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/PlayerLoop.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Transform.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vcam/CameraBrain.h"
#include "platform/vcam/VirtualCamera.h"

#include <benchmark/benchmark.h>

namespace {

constexpr float kFrame = 1.0f / 60.0f;

template <class T>
T* Show(const char* path) {
    engine::GameObject* object = asset::AssetDatabase::Load<asset::Prefab>(path)->Instantiate();
    T* logic = object->GetComponent<T>();
    logic->OnInit({});
    logic->OnShow({});
    return logic;
}

void RigFrame(benchmark::State& state, bool boost) {
    engine::Runtime::Reset();
    Game::RegisterAssetTypes();
    engine::Scene::Create("Level");
    auto* root = engine::GameObject::Create("Framework");
    root->AddComponent<fw::EventComponent>();
    root->AddComponent<Game::Framework>();
    engine::PlayerLoop::RunFrame(kFrame);
    {
        auto* car = Show<Game::Car::CarEntity>("Assets/Game/Entity/Car/Car01.prefab");
        auto* rig = Show<Game::GameCamera::LevelCameraEntity>("Assets/Game/Entity/Camera/LevelCamera.prefab");
        rig->targetCar = car;
        Game::Car::GameUtility::AddCarReadyComponents(car);
        Game::GameCamera::GameUtility::AddLevelCameraReadyComponents(rig);
        rig->SwitchToVirtualCameraConfig(rig->followVirtualCamera);
        vcam::CameraBrain* brain = rig->cameraBrain.get();
        car->Rigidbody()->SetVelocity({0.0f, 0.0f, 25.0f});
        const auto frame = [&] {
            car->OnUpdate(kFrame, kFrame);
            rig->OnUpdate(kFrame, kFrame);
            rig->LateUpdate();
            brain->ManualUpdate(kFrame);
        };
        for (int i = 0; i < 120; ++i)
            frame();
        // A blend that never ends: the brain evaluates both dolly shots every frame.
        if (boost) {
            rig->followVirtualCamera.blendTime = 1e6f;
            rig->boostVirtualCamera.blendTime = 1e6f;
            rig->SwitchToVirtualCameraConfig(rig->boostVirtualCamera);
            frame();
        }
        bench::MeasureAllocations(state, "allocs_per_frame", frame);
        if (boost) state.counters["blending"] = brain->IsBlending() ? 1 : 0;
    }
    engine::Runtime::Reset();
}

void BM_LevelCameraFollowFrame(benchmark::State& state) { RigFrame(state, false); }
void BM_LevelCameraBoostBlendFrame(benchmark::State& state) { RigFrame(state, true); }
BENCHMARK(BM_LevelCameraFollowFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LevelCameraBoostBlendFrame)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
