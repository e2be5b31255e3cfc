#pragma once

// A launch scene with the framework (events and Framework), the level's SceneManager, and one shown
// CarEntity assembled in code: a 1000 kg box body without gravity or drag, its NO2 store, touch
// input and NO2 consumer attached, so a test can turn NO2 on with a touch. Track pieces are built in
// code beside it; the game events the pieces fire are recorded as the framework delivers them.

#include "game/car/CarEntity.h"
#include "game/car/components/CarNO2Accumulator.h"
#include "game/car/components/CarNo2Consumer.h"
#include "game/car/components/CarPlayerInput.h"
#include "game/car/setting/CarSetting.h"
#include "game/car/setting/SlopeSetting.h"
#include "game/core/Framework.h"
#include "game/entity/OnCarTriggerEnterEventArgs.h"
#include "game/entity/OnPlayerEnterJumpingArea.h"
#include "game/entity/OnPlayerTouchDownEventArgs.h"
#include "game/entity/OnPlayerTouchUpEventArgs.h"
#include "game/level/SceneManager.h"
#include "game/track/Slope.h"
#include "platform/app/EventComponent.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/PlayerLoop.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "tests/game/track/WaterCar.h"
#include "tests/support/FieldAccess.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace track_test {

struct JumpRecord {
    float minAngle, maxAngle, constTime;
    const void* sender;
};
struct TriggerRecord {
    physics::Collider* other;
    const void* sender;
};

class TrackFixture : public ::testing::Test {
protected:
    static constexpr float kDt = 0.02f;
    static constexpr float kRaceEndZ = 500.0f;

    void SetUp() override {
        engine::Runtime::Reset();
        engine::Scene::Create("Lv");
        auto* root = engine::GameObject::Create("Framework");
        events = root->AddComponent<fw::EventComponent>();
        root->AddComponent<Game::Framework>();
        engine::PlayerLoop::RunFrame(kDt);
        events->Subscribe(Game::GameEvent::OnPlayerEnterJumpingArea::UniqueId(),
                          fw::GameEventHandler::Bind<&TrackFixture::OnJump>(this));
        events->Subscribe(Game::GameEvent::OnCarTriggerEnterEventArgs::UniqueId(),
                          fw::GameEventHandler::Bind<&TrackFixture::OnTrigger>(this));

        auto* managerObject = engine::GameObject::Create("SceneManager");
        sceneManager = managerObject->AddComponent<Game::Level::SceneManager>();
        testing_fields::WriteFields(*sceneManager, {{"raceEndPositionZ", kRaceEndZ}});
    }
    void TearDown() override { engine::Runtime::Reset(); }

    // The car at `position`, its NO2 store holding 100 and a press spending at least 50.
    Game::Car::CarEntity* MakeCar(const math::Vector3& position) {
        auto setting = std::make_shared<Game::Car::Setting::CarSetting>();
        testing_fields::WriteFields(*setting, {{"no2Property.baseNO2Capacity", 100.0},
                                               {"no2Property.no2ConsumeVelocity", 1.0},
                                               {"no2Property.no2MinConsumption", 50.0}});
        auto* group = engine::GameObject::Create("Car Group");
        engine::GameObject* object = engine::GameObject::Create("Car01", group->transform());
        object->SetLayer(6);
        object->transform()->SetPosition(position);
        body = object->AddComponent<physics::Rigidbody>();
        body->SetMass(1000.0f);
        body->SetUseGravity(false);
        body->SetDrag(0.0f);
        body->SetAngularDrag(0.0f);
        collider = object->AddComponent<physics::BoxCollider>();
        collider->SetSize({1.8f, 0.5f, 4.0f});
        car = object->AddComponent<Game::Car::CarEntity>();
        car->SetRigidbody(body);
        car->SetCarSetting(setting);
        car->OnInit({});
        car->OnShow({});
        AddNo2Components(*car);
        return car;
    }
    // What the deceleration stage gives the car before the track's components: touch input, the
    // NO2 store and its consumer.
    static void AddNo2Components(Game::Car::CarEntity& car) {
        car.AddComponent(new Game::Car::CarPlayerInput());
        car.AddComponent(new Game::Car::CarNO2Accumulator());
        car.AddComponent(new Game::Car::CarNo2Consumer());
    }

    // The level's slope: its setting and slopeEndY, current as after the scene's load.
    Game::Level::Slope* MakeSlope(float slopeEndY, float maxDeceleration, float no2Acceleration,
                                  float maxVelocity) {
        slopeSetting = std::make_shared<Game::Car::Setting::SlopeSetting>();
        testing_fields::WriteFields(*slopeSetting, {{"maxDeceleration", maxDeceleration},
                                                    {"no2ForwardAcceleration", no2Acceleration},
                                                    {"maxVelocity", maxVelocity}});
        auto* object = engine::GameObject::Create("Slope");
        auto* slope = object->AddComponent<Game::Level::Slope>();
        water_test::Wire wire;
        wire.assets["slopeSetting"] = slopeSetting;
        wire.floats["slopeEndY"] = slopeEndY;
        slope->Visit(wire);
        slope->OnSceneLoadComplete();
        return slope;
    }

    // A 40 m wide, 1 m thick road box whose top passes through `top`, tilted `pitch` degrees nose
    // down (negative climbs).
    engine::GameObject* MakeRoad(const math::Vector3& top, float pitch) {
        auto* road = engine::GameObject::Create("Road");
        road->SetLayer(7);
        road->transform()->SetPosition(top);
        road->transform()->SetRotation(math::Quaternion::Euler(pitch, 0.0f, 0.0f));
        auto* box = road->AddComponent<physics::BoxCollider>();
        box->SetCenter({0.0f, -0.5f, 0.0f});
        box->SetSize({40.0f, 1.0f, 2000.0f});
        physics::Physics::SyncTransforms();
        return road;
    }

    // Puts the body at `position` with `velocity`, facing forward.
    void Place(const math::Vector3& position, const math::Vector3& velocity) {
        body->SetPosition(position);
        body->SetRotation(math::Quaternion::identity);
        car->transform()->SetPosition(position);
        car->transform()->SetRotation(math::Quaternion::identity);
        body->SetVelocity(velocity);
        body->SetAngularVelocity(math::Vector3::zero);
        physics::Physics::SyncTransforms();
    }

    // Holds the screen and runs a frame of the car's update, so NO2 comes on.
    void HoldNo2() {
        events->FireNow(this, Game::GameEvent::OnPlayerTouchDownEventArgs::Create(nullptr));
        car->OnUpdate(kDt, kDt);
    }
    // The car's physics-step components alone, without the world step.
    void ComponentStep() { car->OnFixedUpdate(kDt, kDt); }

    void OnJump(const void* sender, fw::GameEventArgs& e) {
        auto* jump = Game::GameEvent::OnPlayerEnterJumpingArea::From(e);
        jumps.push_back({jump->minAngle, jump->maxAngle, jump->constTime, sender});
    }
    void OnTrigger(const void* sender, fw::GameEventArgs& e) {
        triggers.push_back({Game::GameEvent::OnCarTriggerEnterEventArgs::From(e)->Other.get(), sender});
    }

    fw::EventComponent* events = nullptr;
    Game::Level::SceneManager* sceneManager = nullptr;
    std::shared_ptr<Game::Car::Setting::SlopeSetting> slopeSetting;
    Game::Car::CarEntity* car = nullptr;
    physics::Rigidbody* body = nullptr;
    physics::BoxCollider* collider = nullptr;
    std::vector<JumpRecord> jumps;
    std::vector<TriggerRecord> triggers;
};

} // namespace track_test
