// One car on a 500 m road of 100 static boxes, driven at 20 m/s and put back to the start near the
// far end, timed per physics step:
//   CarStep            our chassis rigid body on four WheelControllers (9 rays each per step, cast
//                      as one batch per wheel, which the batch runs inline as it is below
//                      Physics::MinCommandsForWorkers), one frame of the loop per step, with the
//                      machine's default job workers: the game's own configuration
//   CarBoostStep       the same car as a CarEntity carrying the ready set and then the full
//                      boost-stage set (engine, gearbox, lane hold, lift, wheel spin, the 3D
//                      pointer control, input and NO2 store), driven by its engine towards its
//                      target speed: game logic plus physics per step
//   BulletVehicleStep  Bullet's own btRaycastVehicle (one ray per wheel) on the same road in a bare
//                      Bullet world with the same masses, spring rate and damping, as a reference
// Both report heap allocations per step (allocs_per_step), which must be 0 for ours in steady
// state. Bullet allocates through its own malloc-based allocator, which the counter does not see.
//
// This is the one place outside platform/physics that includes Bullet, for the reference only.

#include "bench/common/MeasureAllocations.h"
#include "game/car/CarEntity.h"
#include "game/car/GameUtility.h"
#include "game/car/wheels/WheelController.h"
#include "game/core/Framework.h"
#include "platform/app/EventComponent.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/PlayerLoop.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Transform.h"
#include "platform/jobs/ParallelFor.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>
#include <btBulletDynamicsCommon.h>

#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace {

using math::Vector3;

constexpr float kStep = 0.02f;
constexpr int kRoadBoxes = 100;
constexpr float kRoadBoxLength = 5.0f; // 100 x 5 m = 500 m
constexpr float kRoadWidth = 10.0f;
constexpr float kRoadThickness = 1.0f;
constexpr float kStartZ = 10.0f;
constexpr float kEndZ = 490.0f;
constexpr float kSpeed = 20.0f;
constexpr int kRoadLayer = 7;
constexpr int kCarLayer = 6;

// The car: a 1.8 x 0.5 x 4 m, 1000 kg chassis; wheels of radius 0.5 m on 0.5 m springs of
// 10000 N/m (5000 at full compression), damped at 168 N s/m in bump and 176 in rebound, which is
// what the fresh suspension tuning amounts to at 0.02 s steps.
constexpr float kCarMass = 1000.0f;
constexpr Vector3 kChassisSize{1.8f, 0.5f, 4.0f};
constexpr std::array<Vector3, 4> kMounts{Vector3{-0.8f, -0.2f, 1.4f}, Vector3{0.8f, -0.2f, 1.4f},
                                         Vector3{-0.8f, -0.2f, -1.4f}, Vector3{0.8f, -0.2f, -1.4f}};
constexpr float kWheelRadius = 0.5f;
constexpr float kSpringLength = 0.5f;
constexpr float kSpringRate = 10000.0f;
constexpr float kBumpDamping = 168.0f;
constexpr float kReboundDamping = 176.0f;
// Origin height with the springs at full length and the wheels touching the road.
constexpr float kStartY = kWheelRadius + kSpringLength - kMounts[0].y;

// Back to the start of the road, straightened out: over tens of thousands of steps both cars
// drift sideways, and would roll off the road's edge.
void Lap(physics::Rigidbody& body) {
    const Vector3 p = body.position();
    const Vector3 v = body.velocity();
    body.SetPosition({0.0f, p.y, kStartZ});
    body.SetRotation(math::Quaternion::identity);
    body.SetVelocity({0.0f, v.y, v.z});
    body.SetAngularVelocity(Vector3::zero);
}

void BM_CarStep(benchmark::State& state) {
    jobs::SetWorkerCount(0);
    engine::Runtime::Reset();
    engine::Scene::Create("CarBench");
    for (int i = 0; i < kRoadBoxes; ++i) {
        engine::GameObject* box = engine::GameObject::Create("Road" + std::to_string(i));
        box->SetLayer(kRoadLayer);
        box->transform()->SetPosition(
            {0.0f, -kRoadThickness * 0.5f, (static_cast<float>(i) + 0.5f) * kRoadBoxLength});
        box->AddComponent<physics::BoxCollider>()->SetSize({kRoadWidth, kRoadThickness, kRoadBoxLength});
    }

    engine::GameObject* car = engine::GameObject::Create("Car");
    car->SetActive(false);
    car->SetLayer(kCarLayer);
    car->transform()->SetPosition({0.0f, kStartY, kStartZ});
    auto* body = car->AddComponent<physics::Rigidbody>();
    body->SetMass(kCarMass);
    car->AddComponent<physics::BoxCollider>()->SetSize(kChassisSize);
    std::vector<Game::Car::Wheels::WheelController*> wheels;
    for (std::size_t i = 0; i < kMounts.size(); ++i) {
        engine::GameObject* wheel = engine::GameObject::Create("Wheel" + std::to_string(i), car->transform());
        wheel->SetLayer(kCarLayer);
        wheel->transform()->SetLocalPosition(kMounts[i]);
        auto* controller = wheel->AddComponent<Game::Car::Wheels::WheelController>();
        controller->SetParentRigidbody(body);
        controller->SetWheelRayTargetLayerMask(1 << kRoadLayer);
        wheels.push_back(controller);
    }
    car->SetActive(true);

    // Settle on the springs, then roll.
    engine::PlayerLoop::RunFrames(100, kStep);
    body->SetVelocity({0.0f, 0.0f, kSpeed});
    engine::PlayerLoop::RunFrames(50, kStep);

    bench::MeasureAllocations(state, "allocs_per_step", [&] {
        engine::PlayerLoop::RunFrame(kStep);
        if (body->position().z > kEndZ) Lap(*body);
    });
    // The timing means nothing unless the car was still riding the road on its wheels.
    int grounded = 0;
    for (const auto* wheel : wheels)
        grounded += wheel->IsGrounded();
    if (grounded != 4 || body->position().y < 0.5f || body->velocity().z < 0.5f * kSpeed)
        state.SkipWithError("the car left the road or stopped");
    state.counters["rays_per_step"] = 36;
    engine::Runtime::Reset();
    jobs::SetWorkerCount(0);
}
BENCHMARK(BM_CarStep)->Unit(benchmark::kMicrosecond);

void BM_CarBoostStep(benchmark::State& state) {
    engine::Runtime::Reset();
    engine::Scene::Create("CarBench");
    engine::GameObject* root = engine::GameObject::Create("Framework");
    root->AddComponent<fw::EventComponent>();
    root->AddComponent<Game::Framework>();
    engine::PlayerLoop::RunFrame(kStep);
    for (int i = 0; i < kRoadBoxes; ++i) {
        engine::GameObject* box = engine::GameObject::Create("Road" + std::to_string(i));
        box->SetLayer(kRoadLayer);
        box->transform()->SetPosition(
            {0.0f, -kRoadThickness * 0.5f, (static_cast<float>(i) + 0.5f) * kRoadBoxLength});
        box->AddComponent<physics::BoxCollider>()->SetSize({kRoadWidth, kRoadThickness, kRoadBoxLength});
    }

    engine::GameObject* object = engine::GameObject::Create("Car");
    object->SetLayer(kCarLayer);
    object->transform()->SetPosition({0.0f, kStartY, kStartZ});
    auto* body = object->AddComponent<physics::Rigidbody>();
    body->SetMass(kCarMass);
    object->AddComponent<physics::BoxCollider>()->SetSize(kChassisSize);
    auto* car = object->AddComponent<Game::Car::CarEntity>();
    car->SetRigidbody(body);
    for (std::size_t i = 0; i < kMounts.size(); ++i) {
        engine::GameObject* wheel =
            engine::GameObject::Create("Wheel" + std::to_string(i), object->transform());
        wheel->SetLayer(kCarLayer);
        wheel->transform()->SetLocalPosition(kMounts[i]);
        auto* controller = wheel->AddComponent<Game::Car::Wheels::WheelController>();
        controller->SetParentRigidbody(body);
        controller->SetWheelRayTargetLayerMask(1 << kRoadLayer);
        engine::GameObject* view =
            engine::GameObject::Create("WheelView" + std::to_string(i), object->transform());
        car->SetWheel(static_cast<int>(i), controller, view->transform());
    }
    car->OnInit({});
    car->OnShow({});
    const auto frame = [&] {
        car->OnUpdate(kStep, kStep);
        engine::PlayerLoop::RunFrame(kStep);
    };
    Game::Car::GameUtility::AddCarReadyComponents(car);
    for (int i = 0; i < 100; ++i)
        frame();
    Game::Car::GameUtility::AddCarBoostStageComponents(car);
    for (int i = 0; i < 50; ++i)
        frame();

    bench::MeasureAllocations(state, "allocs_per_step", [&] {
        frame();
        if (body->position().z > kEndZ) Lap(*body);
    });
    if (body->position().y < 0.5f || body->velocity().z < 0.5f * kSpeed)
        state.SkipWithError("the car left the road or stopped");
    engine::Runtime::Reset();
}
BENCHMARK(BM_CarBoostStep)->Unit(benchmark::kMicrosecond);

// The same road and car in Bullet with its own raycast vehicle.
class BulletRoad {
public:
    BulletRoad()
        : dispatcher_(&configuration_), world_(&dispatcher_, &broadphase_, &solver_, &configuration_),
          roadShape_(btVector3(kRoadWidth * 0.5f, kRoadThickness * 0.5f, kRoadBoxLength * 0.5f)),
          chassisShape_(btVector3(kChassisSize.x * 0.5f, kChassisSize.y * 0.5f, kChassisSize.z * 0.5f)),
          raycaster_(&world_) {
        world_.setGravity(btVector3(0.0f, -9.81f, 0.0f));
        for (int i = 0; i < kRoadBoxes; ++i) {
            btTransform at(
                btQuaternion::getIdentity(),
                btVector3(0.0f, -kRoadThickness * 0.5f, (static_cast<float>(i) + 0.5f) * kRoadBoxLength));
            roadStates_.push_back(std::make_unique<btDefaultMotionState>(at));
            btRigidBody::btRigidBodyConstructionInfo info(0.0f, roadStates_.back().get(), &roadShape_);
            road_.push_back(std::make_unique<btRigidBody>(info));
            world_.addRigidBody(road_.back().get());
        }

        btVector3 inertia;
        chassisShape_.calculateLocalInertia(kCarMass, inertia);
        chassisState_ = std::make_unique<btDefaultMotionState>(
            btTransform(btQuaternion::getIdentity(), btVector3(0.0f, kStartY, kStartZ)));
        btRigidBody::btRigidBodyConstructionInfo info(kCarMass, chassisState_.get(), &chassisShape_, inertia);
        info.m_angularDamping = 0.05f;
        chassis_ = std::make_unique<btRigidBody>(info);
        chassis_->setActivationState(DISABLE_DEACTIVATION);
        world_.addRigidBody(chassis_.get());

        // Bullet's suspension constants are per unit of chassis mass.
        tuning_.m_suspensionStiffness = kSpringRate / kCarMass;
        tuning_.m_suspensionCompression = kBumpDamping / kCarMass;
        tuning_.m_suspensionDamping = kReboundDamping / kCarMass;
        tuning_.m_maxSuspensionTravelCm = kSpringLength * 100.0f;
        vehicle_ = std::make_unique<btRaycastVehicle>(tuning_, chassis_.get(), &raycaster_);
        vehicle_->setCoordinateSystem(0, 1, 2);
        world_.addAction(vehicle_.get());
        for (std::size_t i = 0; i < kMounts.size(); ++i) {
            const Vector3& m = kMounts[i];
            vehicle_->addWheel(btVector3(m.x, m.y, m.z), btVector3(0.0f, -1.0f, 0.0f),
                               btVector3(-1.0f, 0.0f, 0.0f), kSpringLength, kWheelRadius, tuning_,
                               m.z > 0.0f);
        }
    }

    ~BulletRoad() {
        world_.removeAction(vehicle_.get());
        world_.removeRigidBody(chassis_.get());
        for (auto& box : road_)
            world_.removeRigidBody(box.get());
    }

    void Step() { world_.stepSimulation(kStep, 1, kStep); }
    // As Lap() for our car.
    void Lap() {
        const btVector3 p = chassis_->getWorldTransform().getOrigin();
        const btVector3 v = chassis_->getLinearVelocity();
        chassis_->setWorldTransform(
            btTransform(btQuaternion::getIdentity(), btVector3(0.0f, p.y(), kStartZ)));
        chassis_->setLinearVelocity(btVector3(0.0f, v.y(), v.z()));
        chassis_->setAngularVelocity(btVector3(0.0f, 0.0f, 0.0f));
    }
    btRigidBody& chassis() { return *chassis_; }
    btRaycastVehicle& vehicle() { return *vehicle_; }

private:
    btDefaultCollisionConfiguration configuration_;
    btCollisionDispatcher dispatcher_;
    btDbvtBroadphase broadphase_;
    btSequentialImpulseConstraintSolver solver_;
    btDiscreteDynamicsWorld world_;
    btBoxShape roadShape_;
    btBoxShape chassisShape_;
    btDefaultVehicleRaycaster raycaster_;
    btRaycastVehicle::btVehicleTuning tuning_;
    std::vector<std::unique_ptr<btDefaultMotionState>> roadStates_;
    std::vector<std::unique_ptr<btRigidBody>> road_;
    std::unique_ptr<btDefaultMotionState> chassisState_;
    std::unique_ptr<btRigidBody> chassis_;
    std::unique_ptr<btRaycastVehicle> vehicle_;
};

void BM_BulletVehicleStep(benchmark::State& state) {
    BulletRoad road;
    for (int i = 0; i < 100; ++i)
        road.Step();
    road.chassis().setLinearVelocity(btVector3(0.0f, 0.0f, kSpeed));
    for (int i = 0; i < 50; ++i)
        road.Step();

    bench::MeasureAllocations(state, "allocs_per_step", [&] {
        road.Step();
        if (road.chassis().getWorldTransform().getOrigin().z() > kEndZ) road.Lap();
    });
    int grounded = 0;
    for (int i = 0; i < road.vehicle().getNumWheels(); ++i)
        grounded += road.vehicle().getWheelInfo(i).m_raycastInfo.m_isInContact;
    const btVector3& p = road.chassis().getWorldTransform().getOrigin();
    if (grounded != 4 || p.y() < 0.5f || road.chassis().getLinearVelocity().z() < 0.5f * kSpeed)
        state.SkipWithError("the car left the road or stopped");
    state.counters["rays_per_step"] = 4;
}
BENCHMARK(BM_BulletVehicleStep)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
