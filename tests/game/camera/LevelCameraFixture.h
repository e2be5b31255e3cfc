#pragma once

#include "tests/game/core/LaunchFixture.h"

#include "game/AssetTypes.h"
#include "game/camera/GameUtility.h"
#include "game/camera/LevelCameraEntity.h"
#include "game/camera/LevelCameraSystem.h"
#include "game/car/CarEntity.h"
#include "game/car/GameUtility.h"
#include "game/core/SystemBase.h"
#include "game/entity/EntityGroupName.h"
#include "game/entity/EntitySystem.h"
#include "game/entity/EntityUtility.h"
#include "game/entity/OnPlayerShiftEventArgs.h"
#include "platform/app/EntityGroup.h"
#include "platform/engine/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/task/Task.h"
#include "platform/tween/Tween.h"
#include "platform/vcam/CameraBrain.h"
#include "platform/vcam/TrackedDolly.h"
#include "platform/vcam/VirtualCamera.h"

#include <string>
#include <vector>

namespace camera_test {

// The launch scene with the entity system over the shipped content: the Car01 template on a flat
// road of the Road layer and the level camera rig shown through LevelCameraSystem, as the level flow
// shows them. Frames run at 1/60 s.
class LevelCameraFixture : public GameTest::LaunchFixture {
protected:
    static constexpr int kRoadLayer = 7;

    void SetUp() override {
        LaunchFixture::SetUp();
        asset::AssetPath::SetRoot({}); // the shipped content, not the fixture's empty folder
        asset::AssetDatabase::UnloadAll();
        Game::RegisterAssetTypes();
        for (const char* name : {Game::Entity::EntityGroupName::Car, Game::Entity::EntityGroupName::Camera}) {
            fw::EntityGroupSettings group;
            group.name = name;
            group.instanceCapacity = 1;
            entities->AddEntityGroup(group);
        }
        Game::SystemBase::Create<Game::Entity::EntitySystem>();
        auto* road = engine::GameObject::Create("Road");
        road->SetLayer(kRoadLayer);
        road->transform()->SetPosition({0.0f, -0.5f, 150.0f});
        road->AddComponent<physics::BoxCollider>()->SetSize({30.0f, 1.0f, 400.0f});
    }

    // The player's car at the start line, with its ready components.
    Game::Car::CarEntity* ShowCar() {
        Game::Entity::GameEntityLogic* shown = nullptr;
        Game::Entity::EntityUtility::ShowEntity("Car/Car01", Game::Entity::EntityGroupName::Car,
                                                [&](Game::Entity::GameEntityLogic* l) { shown = l; });
        RunUntil([&] { return shown != nullptr; });
        auto* c = dynamic_cast<Game::Car::CarEntity*>(shown);
        if (!c) return nullptr;
        c->CachedTransform()->SetPosition({0.0f, 0.6f, 0.0f});
        Game::Car::GameUtility::AddCarReadyComponents(c);
        return c;
    }

    // LevelCameraSystem created and loaded, the car handed to the rig, the ready components added:
    // the level flow's steps.
    Game::GameCamera::LevelCameraEntity* LoadRig(bool isFirst = false, bool ready = true) {
        auto* system = Game::SystemBase::Create<Game::GameCamera::LevelCameraSystem>();
        task::Task<void> load = system->LoadAsync(isFirst);
        RunUntil([&] { return load.IsCompleted(); });
        if (!load.IsCompleted()) return nullptr;
        load.Result();
        Game::GameCamera::LevelCameraEntity* r = system->CameraEntity();
        if (!r) return nullptr;
        r->targetCar = car;
        if (ready) Game::GameCamera::GameUtility::AddLevelCameraReadyComponents(r);
        return r;
    }

    void Shift() {
        events->Fire(this,
                     Game::GameEvent::OnPlayerShiftEventArgs::Create(0, Game::Car::ShiftType::Perfect, 0));
    }
    void RunSeconds(float seconds) { RunFrames(static_cast<int>(seconds / kFrame + 0.5f)); }

    // The rig cameras with the high priority, by object name.
    std::vector<std::string> LiveCameras() const {
        std::vector<std::string> names;
        for (const auto& ref : rig->allVirtualCameras)
            if (ref && ref->priority() == Game::GameCamera::LevelCameraEntity::VirtualCameraHighPriority)
                names.push_back(ref->gameObject()->name());
        return names;
    }
    static std::string NameOf(const Game::GameCamera::VirtualCameraConfig& config) {
        return config.virtualCamera ? config.virtualCamera->gameObject()->name() : "(none)";
    }

    Game::Car::CarEntity* car = nullptr;
    Game::GameCamera::LevelCameraEntity* rig = nullptr;
};

} // namespace camera_test
