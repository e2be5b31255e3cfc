#pragma once

#include "game/car/ICarWaterBody.h"
#include "game/car/setting/CarWaterAreaSetting.h"
#include "game/core/Framework.h"
#include "game/core/UniqueIdGenerator.h"
#include "game/entity/EntityComponentBase.h"
#include "game/entity/GameEntityLogic.h"
#include "game/track/WaterArea.h"
#include "game/util/GameLayer.h"
#include "platform/app/EventComponent.h"
#include "platform/engine/Camera.h"
#include "platform/engine/FieldVisitor.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/MeshRenderer.h"
#include "platform/engine/ParticleSystem.h"
#include "platform/engine/PlayerLoop.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

// The car-like entity and wiring helpers the water tests and the water benchmark share.
namespace water_test {

// Sets fields by name through a type's field list, the way a level file would: object references,
// asset references and floats.
class Wire final : public engine::FieldVisitor {
public:
    std::map<std::string, engine::Object*> objects;
    std::map<std::string, std::shared_ptr<void>> assets;
    std::map<std::string, float> floats;
    std::map<std::string, std::pair<float, float>> ranges;

    void Reference(std::string_view name, engine::RefBase& ref, bool (*accepts)(engine::Object*)) override {
        const auto it = objects.find(std::string(name));
        if (it != objects.end() && accepts(it->second)) ref.ResetObject(it->second);
    }
    void AssetReference(std::string_view name, AssetSlot& slot) override {
        const auto it = assets.find(std::string(name));
        if (it != assets.end()) slot.Set(it->second);
    }
    void Field(std::string_view name, float& value) override {
        if (inRange) {
            value = name == "min" ? range.first : range.second;
            return;
        }
        const auto it = floats.find(std::string(name));
        if (it != floats.end()) value = it->second;
    }
    bool BeginRecord(std::string_view name) override {
        const auto it = ranges.find(std::string(name));
        inRange = it != ranges.end();
        if (inRange) range = it->second;
        return true;
    }
    void EndRecord() override { inRange = false; }
    using engine::FieldVisitor::Field;

private:
    bool inRange = false;
    std::pair<float, float> range;
};

// A component standing for the car's air control: the detector swaps it with the water force.
class AirControl final : public Game::Entity::EntityComponentBase {
public:
    static int UniqueId() { return Game::UniqueIdGenerator::Of<AirControl>(); }
    int ID() const override { return UniqueId(); }
};

// A car-like entity: a 1000 kg box body without gravity or drag, a body volume 2 x 1 x 4 m, two
// buoyancy points 1.5 m ahead of and behind the origin at its height, and two rear parts.
class TestCar final : public Game::Entity::GameEntityLogic, public Game::Car::ICarWaterBody {
public:
    physics::Rigidbody* CarRigidbody() const override { return body; }
    engine::Transform* BodyVolumeTransform() const override { return volume; }
    engine::Transform* FrontBuoyancyForcePoint() const override { return front; }
    engine::Transform* RearBuoyancyForcePoint() const override { return rear; }
    bool IsNo2Using() const override { return no2; }
    Game::Entity::EntityComponentBase* CreateForceInAir() const override { return new AirControl(); }
    int ForceInAirComponentId() const override { return AirControl::UniqueId(); }
    std::span<engine::ParticleSystem* const> ExhaustSmoke() const override { return smoke; }
    engine::Transform* LeftRearNonRotatePart() const override { return leftRear; }
    engine::Transform* RightRearNonRotatePart() const override { return rightRear; }

    physics::Rigidbody* body = nullptr;
    engine::Transform* volume = nullptr;
    engine::Transform* front = nullptr;
    engine::Transform* rear = nullptr;
    engine::Transform* leftRear = nullptr;
    engine::Transform* rightRear = nullptr;
    std::vector<engine::ParticleSystem*> smoke;
    bool no2 = false;
};

// An entity that is not a car.
class PlainEntity final : public Game::Entity::GameEntityLogic {};

constexpr float kMass = 1000.0f;
constexpr float kDt = 0.02f;

// A shown TestCar with its origin at `position`.
inline TestCar* MakeCar(const math::Vector3& position) {
    auto* group = engine::GameObject::Create("Entity Group");
    auto* object = engine::GameObject::Create("Car", group->transform());
    object->SetActive(false);
    object->SetLayer(Game::Utility::GameLayer::Car);
    object->transform()->SetPosition(position);
    auto* logic = object->AddComponent<TestCar>();
    logic->body = object->AddComponent<physics::Rigidbody>();
    logic->body->SetMass(kMass);
    logic->body->SetUseGravity(false);
    logic->body->SetDrag(0.0f);
    logic->body->SetAngularDrag(0.0f);
    object->AddComponent<physics::BoxCollider>()->SetSize({1.8f, 0.5f, 4.0f});
    auto child = [&](const char* name, const math::Vector3& local) {
        auto* c = engine::GameObject::Create(name, object->transform());
        c->SetLayer(Game::Utility::GameLayer::Car);
        c->transform()->SetLocalPosition(local);
        return c->transform();
    };
    logic->volume = child("BodyVolume", {0.0f, 0.0f, 0.0f});
    logic->volume->SetLocalScale({2.0f, 1.0f, 4.0f});
    logic->front = child("FrontBuoyancy", {0.0f, 0.0f, 1.5f});
    logic->rear = child("RearBuoyancy", {0.0f, 0.0f, -1.5f});
    logic->leftRear = child("LeftRear", {-0.8f, 0.3f, -1.4f});
    logic->rightRear = child("RightRear", {0.8f, 0.3f, -1.4f});
    object->SetActive(true);
    // The body's centre of mass at the origin, so the two buoyancy points add no net torque.
    logic->body->SetCenterOfMass(math::Vector3::zero);
    logic->OnInit({});
    logic->OnShow({});
    return logic;
}

} // namespace water_test
