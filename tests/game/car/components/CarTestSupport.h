#pragma once

// A launch scene with the framework (events and Framework), and one shown car: a 1000 kg box body
// with a front force point and a NO2 thrust point, its tuning written by path. Game events fired by
// the components are recorded as the framework delivers them; the context records the reports.

#include "game/car/CarEntity.h"
#include "game/car/CarPlayerContext.h"
#include "game/car/setting/CarSetting.h"
#include "game/core/Framework.h"
#include "game/entity/OnEnterShiftingAreaEventArgs.h"
#include "game/entity/OnNO2AmountChangeEventArgs.h"
#include "game/entity/OnPlayerShiftEventArgs.h"
#include "game/entity/OnPlayerTouchDownEventArgs.h"
#include "game/entity/OnPlayerTouchUpEventArgs.h"
#include "platform/app/EventComponent.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/PlayerLoop.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "tests/support/FieldAccess.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace car_test {

using Game::Car::ShiftType;

struct ShiftRecord {
    ShiftType type;
    int combos;
    int totalShiftNums;
    friend bool operator==(const ShiftRecord&, const ShiftRecord&) = default;
};

class RecordingContext final : public Game::Car::ICarPlayerContext {
public:
    RecordingContext() { Game::Car::CarPlayerContext::Install(this); }
    ~RecordingContext() override { Game::Car::CarPlayerContext::Install(nullptr); }

    bool IsPlayerCar(const Game::Car::CarEntity&) const override { return playerCar; }
    int CurrentLevel() const override { return level; }
    bool IsFirstRace() const override { return firstRace; }
    bool IsVariantLogicA() const override { return variantA; }
    float PowerPointerSpeedMultiplier() const override { return pointerSpeedMultiplier; }
    float PowerUpgradeEffect() const override { return powerEffect; }
    float BoostUpgradeEffect() const override { return boostEffect; }
    void ReportShift(int reportedLevel, ShiftType type) override {
        shiftReports.push_back({reportedLevel, type});
    }
    void ReportNo2(std::string_view result, float fill) override {
        no2Reports.push_back({std::string(result), fill});
    }
    engine::Transform* LevelCameraTransform() const override { return camera; }
    float ShiftTimingOffsetSeconds() const override { return shiftTimingOffset; }

    bool playerCar = true;
    int level = 3;
    bool firstRace = false;
    bool variantA = true;
    float pointerSpeedMultiplier = 1.0f;
    float powerEffect = 0.0f;
    float boostEffect = 0.0f;
    float shiftTimingOffset = 0.0f; // s
    engine::Transform* camera = nullptr;
    std::vector<std::pair<int, ShiftType>> shiftReports;
    std::vector<std::pair<std::string, float>> no2Reports;
};

class CarFixture : public ::testing::Test {
protected:
    static constexpr float kDt = 0.02f;

    void SetUp() override {
        engine::Runtime::Reset();
        engine::Scene::Create("Launch");
        auto* root = engine::GameObject::Create("Framework");
        events = root->AddComponent<fw::EventComponent>();
        framework = root->AddComponent<Game::Framework>();
        engine::PlayerLoop::RunFrame(kDt); // Framework::Start fetches the handles
        events->Subscribe(Game::GameEvent::OnPlayerShiftEventArgs::UniqueId(),
                          fw::GameEventHandler::Bind<&CarFixture::OnShift>(this));
        events->Subscribe(Game::GameEvent::OnEnterShiftingAreaEventArgs::UniqueId(),
                          fw::GameEventHandler::Bind<&CarFixture::OnArea>(this));
        events->Subscribe(Game::GameEvent::OnNO2AmountChangeEventArgs::UniqueId(),
                          fw::GameEventHandler::Bind<&CarFixture::OnNo2>(this));
    }
    void TearDown() override { engine::Runtime::Reset(); }

    // Writes the car's tuning by path ("gearInfos.0.pointerMaxSpeed") and shows the car.
    // The pointer's fall is linear unless `curves` says otherwise.
    Game::Car::CarEntity* MakeCar(std::map<std::string, double> numbers,
                                  std::map<std::string, std::size_t> lists = {},
                                  std::map<std::string, math::AnimationCurve> curves = {}) {
        auto setting = std::make_shared<Game::Car::Setting::CarSetting>();
        testing_fields::FieldWriter writer;
        writer.numbers = std::move(numbers);
        writer.listSizes = std::move(lists);
        writer.curves = std::move(curves);
        writer.curves.emplace("pointerDownCurve", math::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f));
        writer.colors = colors;
        setting->Visit(writer);
        auto* group = engine::GameObject::Create("Car Group");
        engine::GameObject* object = engine::GameObject::Create("Car01", group->transform());
        body = object->AddComponent<physics::Rigidbody>();
        body->SetMass(1000.0f);
        object->AddComponent<physics::BoxCollider>()->SetSize({1.8f, 0.5f, 4.0f});
        auto* front = engine::GameObject::Create("FrontForcePoint", object->transform());
        front->transform()->SetLocalPosition({0.0f, 0.0f, 1.5f});
        auto* thrust = engine::GameObject::Create("NO2ForceDirection", object->transform());
        thrust->transform()->SetLocalPosition({0.0f, 0.0f, -2.0f});
        car = object->AddComponent<Game::Car::CarEntity>();
        car->SetRigidbody(body);
        car->SetFrontForcePoint(front->transform());
        car->SetNo2ForceDirection(thrust->transform());
        car->SetCarSetting(setting);
        if (assemble) assemble(*car);
        car->OnInit({});
        car->OnShow({});
        return car;
    }

    // One frame as the entity manager runs it: the car's update, then the loop (events delivered,
    // tweens, physics steps with the car's fixed pass).
    void Frame(float dt = kDt) {
        car->OnUpdate(dt, dt);
        engine::PlayerLoop::RunFrame(dt);
    }
    // Only the loop: tweens and events run, the car's components do not.
    void LoopOnly(int frames) { engine::PlayerLoop::RunFrames(frames, kDt); }

    void TouchDown() {
        events->Fire(this, Game::GameEvent::OnPlayerTouchDownEventArgs::Create(nullptr));
        engine::PlayerLoop::RunFrame(kDt);
    }
    void TouchUp() {
        events->Fire(this, Game::GameEvent::OnPlayerTouchUpEventArgs::Create(nullptr));
        engine::PlayerLoop::RunFrame(kDt);
    }

    void OnShift(const void*, fw::GameEventArgs& e) {
        auto* shift = Game::GameEvent::OnPlayerShiftEventArgs::From(e);
        shifts.push_back({shift->ShiftType, shift->combos, shift->totalShiftNums});
    }
    void OnArea(const void*, fw::GameEventArgs& e) {
        areas.push_back(Game::GameEvent::OnEnterShiftingAreaEventArgs::From(e)->shiftType);
    }
    void OnNo2(const void*, fw::GameEventArgs& e) {
        no2Percents.push_back(Game::GameEvent::OnNO2AmountChangeEventArgs::From(e)->percent);
    }

    // Colours of the tuning by path ("goodShiftFXColor"), written by MakeCar.
    std::map<std::string, math::Color> colors;
    // Runs before the car is created (OnInit): wheels and other parts a test adds.
    std::function<void(Game::Car::CarEntity&)> assemble;
    RecordingContext context;
    fw::EventComponent* events = nullptr;
    Game::Framework* framework = nullptr;
    Game::Car::CarEntity* car = nullptr;
    physics::Rigidbody* body = nullptr;
    std::vector<ShiftRecord> shifts;
    std::vector<ShiftType> areas;
    std::vector<float> no2Percents;
};

} // namespace car_test
