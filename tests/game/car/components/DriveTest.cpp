#include "game/car/components/CarDynamicControl.h"
#include "game/car/components/CarEngine.h"
#include "game/car/components/CarForceInAir.h"
#include "game/car/components/CarNO2Accumulator.h"
#include "game/car/components/CarNo2Consumer.h"
#include "game/car/components/CarPlayerInput.h"
#include "game/car/wheels/WheelController.h"
#include "game/entity/OnCarCollisionEnterEventArgs.h"
#include "platform/physics/Physics.h"
#include "tests/game/car/components/CarTestSupport.h"

#include <array>
#include <cmath>

namespace car_test {
namespace {

using Game::Car::CarDynamicControl;
using Game::Car::CarEngine;
using Game::Car::CarForceInAir;
using Game::Car::CarNO2Accumulator;
using Game::Car::CarNo2Consumer;
using Game::Car::CarPlayerInput;
using math::Vector3;

class DriveTest : public CarFixture {};

// Target 50 m/s, 30 000 N at most on the default curve (full force at rest, none at the target).
TEST_F(DriveTest, TheEngineForceFollowsTheCurveUpToTheTargetAndBrakesBeyond) {
    MakeCar({{"speedProperty.baseSpeed", 50}, {"speedProperty.maxTorqueForce", 30000}});
    car->AddComponent(new CarEngine());
    auto* engine = car->GetComponent<CarEngine>(CarEngine::UniqueId());
    EXPECT_FLOAT_EQ(engine->CurTargetSpeed(), 50.0f);
    const struct {
        float speed, force;
    } cases[] = {
        {-10.0f, 30000.0f}, // backwards counts as negative: full forward force
        {0.0f, 30000.0f},   {25.0f, 15000.0f},   {50.0f, 0.0f}, // at the target: −curve(1) × max
        {75.0f, -15000.0f}, {100.0f, -30000.0f}, {150.0f, -30000.0f},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(engine->DriveForce(c.speed), c.force, 1e-2f) << "at " << c.speed << " m/s";
    // A target of 0 brakes any forward speed fully and leaves a car at rest alone.
    engine->SetTargetSpeed(0.0f);
    EXPECT_FLOAT_EQ(engine->DriveForce(0.0f), 0.0f);
    EXPECT_FLOAT_EQ(engine->DriveForce(5.0f), -30000.0f);
}

TEST_F(DriveTest, ThePowerUpgradeRaisesTheBaseSpeed) {
    context.powerEffect = 0.2f;
    MakeCar({{"speedProperty.baseSpeed", 50}});
    car->AddComponent(new CarEngine());
    auto* engine = car->GetComponent<CarEngine>(CarEngine::UniqueId());
    EXPECT_FLOAT_EQ(engine->BaseSpeed(), 60.0f);
    EXPECT_FLOAT_EQ(engine->CurTargetSpeed(), 60.0f);
}

// On four raycast wheels on a flat road (no rolling resistance), the linear curve makes the speed
// approach the target as T (1 − e^(−t / τ)) with τ = m T / F = 1000 × 50 / 30 000 ≈ 1.67 s.
TEST_F(DriveTest, TheEngineBringsTheCarToItsTargetSpeedOnFlatGround) {
    constexpr int kRoadLayer = 7;
    auto* road = engine::GameObject::Create("Road");
    road->SetLayer(kRoadLayer);
    road->transform()->SetPosition({0.0f, -0.5f, 500.0f});
    road->AddComponent<physics::BoxCollider>()->SetSize({20.0f, 1.0f, 1000.0f});

    MakeCar({{"speedProperty.baseSpeed", 50}, {"speedProperty.maxTorqueForce", 30000}});
    car->gameObject()->SetLayer(6);
    car->transform()->SetPosition({0.0f, 1.2f, 10.0f});
    const std::array<Vector3, 4> mounts{Vector3{-0.8f, -0.2f, 1.4f}, Vector3{0.8f, -0.2f, 1.4f},
                                        Vector3{-0.8f, -0.2f, -1.4f}, Vector3{0.8f, -0.2f, -1.4f}};
    for (const Vector3& mount : mounts) {
        auto* wheel = engine::GameObject::Create("Wheel", car->transform());
        wheel->SetLayer(6);
        wheel->transform()->SetLocalPosition(mount);
        auto* controller = wheel->AddComponent<Game::Car::Wheels::WheelController>();
        controller->SetParentRigidbody(body);
        controller->SetWheelRayTargetLayerMask(1 << kRoadLayer);
    }
    for (int i = 0; i < 100; ++i) // settle on the springs
        Frame();
    car->AddComponent(new CarEngine());
    const auto speedAfter = [&](float seconds) {
        for (int i = 0; i < static_cast<int>(std::lround(seconds / kDt)); ++i) {
            Frame();
            EXPECT_LT(body->velocity().z, 50.5f);
        }
        return body->velocity().z;
    };
    const float at3 = speedAfter(3.0f);
    EXPECT_NEAR(at3, 50.0f * (1.0f - std::exp(-3.0f / (5.0f / 3.0f))), 2.5f);
    const float at8 = speedAfter(5.0f);
    EXPECT_GT(at8, 48.5f);
    EXPECT_NEAR(body->velocity().x, 0.0f, 0.5f);
}

class No2Test : public CarFixture {
protected:
    // 100 units before the Boost upgrade; a press spends at least 30, at 60 per second.
    void Store(std::map<std::string, double> extra = {}) {
        std::map<std::string, double> n{{"no2Property.baseNO2Capacity", 100},
                                        {"no2Property.no2MinConsumption", 30},
                                        {"no2Property.no2ConsumeVelocity", 60}};
        for (auto& [k, v] : extra)
            n[k] = v;
        MakeCar(n);
        car->AddComponent(new CarPlayerInput());
        car->AddComponent(new CarNO2Accumulator());
        store = car->GetComponent<CarNO2Accumulator>(CarNO2Accumulator::UniqueId());
    }
    CarNO2Accumulator* store = nullptr;
};

TEST_F(No2Test, TheStoreStartsFullAndFillsUpToItsCapacity) {
    context.boostEffect = 0.5f;
    Store();
    LoopOnly(1);
    EXPECT_FLOAT_EQ(store->No2Capacity(), 150.0f);
    EXPECT_FLOAT_EQ(store->No2Amount(), 150.0f);
    EXPECT_TRUE(no2Percents.empty()); // the attach fires nothing

    const struct {
        enum { Fill, Spend } op;
        float value;
        float amount;
    } steps[] = {
        {decltype(steps[0].op)::Spend, 120.0f, 30.0f},
        {decltype(steps[0].op)::Fill, 0.2f, 60.0f},
        {decltype(steps[0].op)::Fill, 0.8f, 150.0f},  // capped: exactly full
        {decltype(steps[0].op)::Spend, 200.0f, 0.0f}, // never below empty
    };
    for (const auto& s : steps) {
        if (s.op == decltype(s.op)::Fill)
            store->IncreaseNo2ByPercent(s.value);
        else
            store->Consume(s.value);
        EXPECT_FLOAT_EQ(store->No2Amount(), s.amount);
    }
    LoopOnly(1);
    EXPECT_EQ(no2Percents, (std::vector<float>{0.2f, 0.4f, 1.0f, 0.0f}));
}

// A capacity of 0 is the setting's default: it used to put NaN (0 ÷ 0) in every NO2 event.
TEST_F(No2Test, AStoreOfNoCapacityReportsAnEmptyStoreInsteadOfNaN) {
    Store({{"no2Property.baseNO2Capacity", 0}});
    store->IncreaseNo2ByPercent(0.3f);
    store->Consume(1.0f);
    LoopOnly(1);
    EXPECT_FLOAT_EQ(store->NO2AmountPercent(), 0.0f);
    ASSERT_EQ(no2Percents.size(), 2u);
    for (float p : no2Percents)
        EXPECT_EQ(p, 0.0f);
}

TEST_F(No2Test, ATapSpendsTheMinimumOverTheFollowingFrames) {
    Store();
    car->AddComponent(new CarNo2Consumer());
    auto* consumer = car->GetComponent<CarNo2Consumer>(CarNo2Consumer::UniqueId());
    TouchDown();
    Frame();
    EXPECT_TRUE(consumer->IsNO2On());
    TouchUp();
    int onFrames = 1;
    for (int i = 0; i < 60; ++i) {
        Frame();
        onFrames += consumer->IsNO2On();
    }
    // 30 at 1.2 per frame: 25 frames (a 26th when rounding leaves a crumb).
    EXPECT_GE(onFrames, 25);
    EXPECT_LE(onFrames, 26);
    EXPECT_FALSE(consumer->IsNO2On());
    EXPECT_NEAR(store->No2Amount(), 70.0f, 1.3f);
    ASSERT_EQ(context.no2Reports.size(), 2u);
    EXPECT_EQ(context.no2Reports[0].first, "Release"); // on, with the fill before spending
    EXPECT_FLOAT_EQ(context.no2Reports[0].second, 1.0f);
    EXPECT_EQ(context.no2Reports[1].first, "Press"); // off again
    EXPECT_NEAR(context.no2Reports[1].second, 0.7f, 0.013f);
}

TEST_F(No2Test, HoldingSpendsUntilTheStoreIsEmptyAndAnEmptyStoreStaysOff) {
    Store();
    car->AddComponent(new CarNo2Consumer());
    auto* consumer = car->GetComponent<CarNo2Consumer>(CarNo2Consumer::UniqueId());
    TouchDown();
    for (int i = 0; i < 150; ++i) // 100 at 60 per second: empty after about 1.7 s
        Frame();
    EXPECT_FLOAT_EQ(store->No2Amount(), 0.0f);
    EXPECT_FALSE(consumer->IsNO2On());
    // Pressing again with the store empty: NO2 stays off and nothing is reported or fired.
    TouchUp();
    Frame();
    context.no2Reports.clear();
    LoopOnly(1);
    no2Percents.clear();
    TouchDown();
    for (int i = 0; i < 10; ++i)
        Frame();
    LoopOnly(1);
    EXPECT_FALSE(consumer->IsNO2On());
    EXPECT_TRUE(context.no2Reports.empty());
    EXPECT_TRUE(no2Percents.empty());
}

class AirTest : public CarFixture {
protected:
    void SetUp() override {
        CarFixture::SetUp();
        physics::Physics::SetGravity(Vector3::zero);
    }
};

TEST_F(AirTest, OnlyAPerfectShiftLiftsTheFront) {
    MakeCar({{"dynamicControl.upForce", 2}});
    body->SetAngularDrag(0.0f);
    car->AddComponent(new CarDynamicControl());
    const struct {
        ShiftType type;
        float lift;
    } cases[] = {{ShiftType::Good, 0.0f}, {ShiftType::Late, 0.0f}, {ShiftType::Perfect, 2.0f}};
    for (const auto& c : cases) {
        body->SetVelocity(Vector3::zero);
        body->SetAngularVelocity(Vector3::zero);
        events->Fire(this, Game::GameEvent::OnPlayerShiftEventArgs::Create(0, c.type, 0));
        LoopOnly(2);
        EXPECT_NEAR(body->velocity().y, c.lift, 1e-3f);
        // Pushed at the front: the nose pitches up (about −x, this space being left-handed).
        if (c.lift > 0.0f)
            EXPECT_LT(body->angularVelocity().x, -0.01f);
        else
            EXPECT_FLOAT_EQ(body->angularVelocity().x, 0.0f);
    }
}

class ForceInAirTest : public AirTest {
protected:
    void Air(std::map<std::string, double> extra = {}) {
        std::map<std::string, double> n{
            {"dynamicControl.rotForceInAirNormal", 500}, {"dynamicControl.no2RotForceInAir", 2000},
            {"dynamicControl.maxAngularSpeed", 2},       {"no2Property.baseNO2Capacity", 100},
            {"no2Property.no2MinConsumption", 10},       {"no2Property.no2ConsumeVelocity", 10},
            {"no2Property.no2InAirAccelerationForce", 5}};
        for (auto& [k, v] : extra)
            n[k] = v;
        MakeCar(n);
        body->SetAngularDrag(0.0f);
        car->AddComponent(new CarPlayerInput());
        car->AddComponent(new CarNO2Accumulator());
        car->AddComponent(new CarNo2Consumer());
        car->AddComponent(new CarForceInAir());
    }
};

TEST_F(ForceInAirTest, PitchTorqueSpinsTheCarUpToTheCap) {
    Air({{"dynamicControl.rotForceInAirNormal", 2000}}); // about 1.5 rad/s² on this body
    Frame();
    const float first = body->angularVelocity().x;
    EXPECT_GT(first, 0.0f); // torque about world right
    for (int i = 0; i < 200; ++i)
        Frame();
    // Capped before each step's torque: at most one step's increase above the cap.
    EXPECT_GT(body->angularVelocity().magnitude(), 1.9f);
    EXPECT_LT(body->angularVelocity().magnitude(), 2.0f + 2.0f * first);
    EXPECT_NEAR(body->velocity().magnitude(), 0.0f, 1e-4f); // no thrust without NO2
}

TEST_F(ForceInAirTest, NO2ThrustsAlongItsDirectionAndStopsWithIt) {
    Air({{"dynamicControl.rotForceInAirNormal", 0},
         {"dynamicControl.no2RotForceInAir", 0},
         {"no2Property.no2MinConsumption", 0.1}}); // a release ends NO2 within a frame
    TouchDown();
    for (int i = 0; i < 10; ++i)
        Frame();
    // 5 m/s² along the thrust point's forward (+z) for about 0.2 s.
    EXPECT_NEAR(body->velocity().z, 1.0f, 0.15f);

    TouchUp();
    for (int i = 0; i < 20; ++i)
        Frame();
    const float coasting = body->velocity().z;
    Frame();
    EXPECT_NEAR(body->velocity().z, coasting, 1e-4f);
}

TEST_F(ForceInAirTest, WithNO2OnTheNO2TorqueTurnsTheCar) {
    Air({{"dynamicControl.rotForceInAirNormal", 0}, {"no2Property.no2InAirAccelerationForce", 0}});
    Frame();
    EXPECT_FLOAT_EQ(body->angularVelocity().x, 0.0f);
    TouchDown();
    Frame();
    EXPECT_GT(body->angularVelocity().x, 0.0f);
}

TEST_F(ForceInAirTest, WithoutAConsumerNothingHappens) {
    Air();
    car->RemoveComponent(CarNo2Consumer::UniqueId());
    for (int i = 0; i < 10; ++i)
        Frame();
    EXPECT_FLOAT_EQ(body->angularVelocity().magnitude(), 0.0f);
}

TEST_F(ForceInAirTest, CollisionsCloserThanTheIntervalSpinOnce) {
    Air({{"dynamicControl.rotForceInAirNormal", 0}, {"dynamicControl.maxAngularSpeed", 10}});
    auto* air = car->GetComponent<CarForceInAir>(CarForceInAir::UniqueId());
    LoopOnly(10); // past the first interval of game time
    body->SetVelocity({0.0f, 0.0f, 10.0f});
    const auto collide = [&] {
        events->Fire(this, Game::GameEvent::OnCarCollisionEnterEventArgs::Create(physics::Collision()));
        LoopOnly(1);
    };
    collide();
    // up × forward = right; 10 m/s lies 9/19 of the way from 1 to 20 m/s, of a 1.5 rad/s spin.
    const float spin = 1.5f * 9.0f / 19.0f;
    EXPECT_NEAR(body->angularVelocity().x, spin, 1e-3f);
    collide(); // 0.02 s later: inside the 0.1 s interval
    EXPECT_NEAR(body->angularVelocity().x, spin, 1e-3f);
    LoopOnly(6);
    air->OnCarCollisionEnter();
    EXPECT_NEAR(body->angularVelocity().x, 2.0f * spin, 1e-3f);
}

} // namespace
} // namespace car_test
