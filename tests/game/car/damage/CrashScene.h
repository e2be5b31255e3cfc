#pragma once

// The shipped Car01 in the CarPreview scene (road, light, camera) with a concrete block 3 m ahead
// of its nose, for the crash test, its screenshots and the damage benchmark.

#include "game/AssetTypes.h"
#include "game/car/CarEntity.h"
#include "game/car/damage/CarDamageComponents.h"
#include "game/core/Framework.h"
#include "platform/app/EventComponent.h"
#include "platform/asset/AssetDatabase.h"
#include "platform/asset/SceneAsset.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Material.h"
#include "platform/engine/Mesh.h"
#include "platform/engine/MeshFilter.h"
#include "platform/engine/MeshRenderer.h"
#include "platform/engine/PlayerLoop.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace damage_test {

struct CrashScene {
    static constexpr float kDt = 0.02f;

    // Builds the scene into the active one and lets the car settle for 1 s; empty, or what is missing.
    std::string Build() {
        Game::RegisterAssetTypes();
        auto* root = engine::GameObject::Create("Framework");
        root->AddComponent<fw::EventComponent>();
        root->AddComponent<Game::Framework>();
        engine::PlayerLoop::RunFrame(kDt);
        auto file = asset::AssetDatabase::Load<asset::SceneAsset>("Assets/Game/Scene/CarPreview.scene");
        if (!file) return "no CarPreview scene";
        file->Build(*engine::Scene::GetActive());
        engine::Scene::GetActive()->Find("Road")->SetTag("indeformable"); // landings do not dent
        block = engine::GameObject::Create("Block");
        block->transform()->SetPosition({0.0f, 0.4f, 5.6f});
        block->AddComponent<physics::BoxCollider>()->SetSize({5.0f, 0.8f, 1.0f});
        block->AddComponent<engine::MeshFilter>()->SetSharedMesh(
            engine::Mesh::CreateCube({5.0f, 0.8f, 1.0f}));
        auto concrete = std::make_shared<engine::Material>("Lit");
        concrete->color = {0.62f, 0.62f, 0.6f, 1.0f};
        block->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(concrete);
        carObject = engine::Scene::GetActive()->Find("Car01");
        car = carObject ? carObject->GetComponent<Game::Car::CarEntity>() : nullptr;
        if (!car) return "no Car01 in the scene";
        car->OnInit({});
        car->OnShow({});
        for (int i = 0; i < 50; ++i) // settle on the springs
            Frame();
        for (const auto& filter : car->DeformablePartsMeshFilters())
            undented[filter->gameObject()->name()] = filter->sharedMesh()->vertices();
        for (const auto& part : car->PartsObjects())
            places[part->name()] = part->transform()->localPosition();
        return {};
    }

    // Entity update, then the loop (events, physics with the collision messages).
    void Frame() {
        car->OnUpdate(kDt, kDt);
        engine::PlayerLoop::RunFrame(kDt);
    }

    // The deceleration stage's damage set, then 20 m/s into the block and 1 s to come to rest.
    void Crash() {
        Game::Car::AddCarDamageComponents(car);
        car->Rigidbody()->SetVelocity({0.0f, 0.0f, 20.0f});
        for (int i = 0; i < 50; ++i)
            Frame();
    }

    std::vector<std::string> DentedPanels() const {
        std::vector<std::string> names;
        for (const auto& filter : car->DeformablePartsMeshFilters())
            if (filter->sharedMesh()->vertices() != undented.at(filter->gameObject()->name()))
                names.push_back(filter->gameObject()->name());
        return names;
    }

    engine::GameObject* carObject = nullptr;
    engine::GameObject* block = nullptr;
    Game::Car::CarEntity* car = nullptr;
    std::map<std::string, std::vector<math::Vector3>> undented;
    std::map<std::string, math::Vector3> places;
};

} // namespace damage_test
