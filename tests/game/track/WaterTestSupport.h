/*
 * Gives each water test a newly built world and the means to put the car into a known state and
 * advance it by hand. SetUp starts the framework first, then builds the pool and effects, hands
 * them to the water area and makes the car last. A test then calls Place, followed by
 * ComponentStep to see what the components alone did to the body, or by Step to let the physics
 * act on it as well. The fixture deletes none of its raw pointers; the runtime is reset before and
 * after a test instead.
 */
#pragma once

#include "tests/game/track/WaterCar.h"

#include <gtest/gtest.h>

namespace water_test {

// A launch scene with the framework object, a pool whose water volume's top is at y = 0 (40 m
// wide, 10 m deep, from z = 0 to 200), its WaterArea with the default tuning and a splash effect,
// and a shown TestCar.
class WaterFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Runtime::Reset();
        engine::Scene::Create("Water");
        auto* root = engine::GameObject::Create("Framework");
        root->AddComponent<fw::EventComponent>();
        root->AddComponent<Game::Framework>();
        engine::PlayerLoop::RunFrame(1.0f / 60.0f);

        setting = std::make_shared<Game::Car::Setting::CarWaterAreaSetting>();
        auto* pool = engine::GameObject::Create("Pool");
        pool->SetLayer(Game::Utility::GameLayer::Water);
        // A box is centred on its object, so y = -5 with a height of 10 spans -10 to 0, and z =
        // 100 with a length of 200 spans 0 to 200.
        pool->transform()->SetPosition({0.0f, -5.0f, 100.0f});
        water = pool->AddComponent<physics::BoxCollider>();
        water->SetSize({40.0f, 10.0f, 200.0f});
        water->SetIsTrigger(true);

        auto* splashObject = engine::GameObject::Create("Splash");
        splashObject->transform()->SetPosition({0.0f, 0.2f, 0.0f});
        splash = splashObject->AddComponent<engine::ParticleSystem>();
        for (const char* name : {"Surface", "LeftSpray", "RightSpray"}) {
            auto* o = engine::GameObject::Create(name);
            effects.push_back(o->AddComponent<engine::ParticleSystem>());
        }
        auto* cameraObject = engine::GameObject::Create("FxCamera");
        fxCamera = cameraObject->AddComponent<engine::Camera>();
        fxCamera->orthographic = true;
        fxCamera->orthographicSize = 10.0f;
        auto* meshObject = engine::GameObject::Create("WaterMesh");
        waterMesh = meshObject->AddComponent<engine::MeshRenderer>();

        auto* areaObject = engine::GameObject::Create("WaterArea");
        area = areaObject->AddComponent<Game::Level::WaterArea>();
        Wire wire;
        // The setting was created non-const, so casting the const away is well defined; the
        // fixture keeps only a read-only view of it.
        wire.assets["waterAreaSetting"] =
            std::const_pointer_cast<Game::Car::Setting::CarWaterAreaSetting>(setting);
        // The effects are indexed in the order the loop above created them, so reordering its
        // names would swap these references.
        wire.objects = {{"waterSurfaceCollider", water}, {"waterSplashFX", splash},
                        {"waterSurfaceFX", effects[0]},  {"leftWaterFX", effects[1]},
                        {"rightWaterFX", effects[2]},    {"waterSurfaceFxCamera", fxCamera},
                        {"waterMeshRenderer", waterMesh}};
        wire.floats["waterAreaEndZ"] = 200.0f;
        wire.ranges["waterSurfaceFxShowRangeToWaterSurface"] = {-1.0f, 1.0f};
        area->Visit(wire);
        area->OnSceneLoadComplete();

        car = MakeCar({0.0f, 3.0f, 10.0f});
    }
    void TearDown() override { engine::Runtime::Reset(); }

    // Puts the car's body at `position` with the given motion.
    void Place(const math::Vector3& position, const math::Vector3& velocity,
               const math::Quaternion& rotation = math::Quaternion::identity,
               const math::Vector3& omega = math::Vector3::zero) {
        car->body->SetPosition(position);
        car->body->SetRotation(rotation);
        car->body->SetVelocity(velocity);
        car->body->SetAngularVelocity(omega);
        // Hands the new pose to the physics at once, so that a ComponentStep right after it finds
        // the car there without a world step in between.
        physics::Physics::SyncTransforms();
    }
    // One physics step of the car's components, without the world step.
    void ComponentStep() { car->OnFixedUpdate(kDt, kDt); }
    // The components' step, then the world's.
    void Step() {
        // The components go first, so the forces they add are integrated by the world step of the
        // same call.
        ComponentStep();
        physics::Physics::Simulate(kDt);
    }

    std::shared_ptr<const Game::Car::Setting::CarWaterAreaSetting> setting;
    physics::BoxCollider* water = nullptr;
    engine::ParticleSystem* splash = nullptr;
    std::vector<engine::ParticleSystem*> effects;
    engine::Camera* fxCamera = nullptr;
    engine::MeshRenderer* waterMesh = nullptr;
    Game::Level::WaterArea* area = nullptr;
    TestCar* car = nullptr;
};

} // namespace water_test
