#include "game/car/wheels/WheelController.h"

#include "game/car/setting/WheelSuspensionSetting.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/PlayerLoop.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/math/Mathf.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace Game::Car::Wheels {
namespace {

using engine::GameObject;
using engine::PlayerLoop;
using math::Quaternion;
using math::Vector3;

constexpr int kRoadLayer = 7;
constexpr int kCarLayer = 6;
constexpr float kDt = 0.02f;
constexpr float kCarMass = 1000.0f;
constexpr float kGravity = 9.81f;
// Mounts relative to the chassis origin, which is also its centre of mass (one centred box).
constexpr std::array<Vector3, 4> kMounts{Vector3{-0.8f, -0.2f, 1.4f}, Vector3{0.8f, -0.2f, 1.4f},
                                         Vector3{-0.8f, -0.2f, -1.4f}, Vector3{0.8f, -0.2f, -1.4f}};

// Fresh tuning: 0.5 m spring, 5000 at full compression on a linear curve; wheel radius 0.5 m and
// skin 0.01 m. Each wheel carries a quarter of the car, so the spring rests at this length:
constexpr float kEquilibriumSpring = 0.5f * (1.0f - kCarMass * kGravity / 4.0f / 5000.0f);

class WheelControllerWorld : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Runtime::Reset();
        engine::Scene::Create("wheels");
    }
    void TearDown() override { engine::Runtime::Reset(); }

    // A static ground box whose top face passes through `surface`, turned by `tilt`.
    void Ground(const Quaternion& tilt = Quaternion::identity, const Vector3& surface = Vector3::zero) {
        GameObject* ground = GameObject::Create("Ground");
        ground->SetLayer(kRoadLayer);
        ground->transform()->SetPositionAndRotation(surface - tilt * Vector3::up * 0.5f, tilt);
        ground->AddComponent<physics::BoxCollider>()->SetSize({200.0f, 1.0f, 400.0f});
    }

    // A 1000 kg chassis box on four wheel controllers, its origin at `position`, each wheel object
    // turned by `mountTilt` in the body's frame. The wheels wake when the car is activated, after
    // they have their body, as when a template is instantiated.
    void Car(const Vector3& position, const Quaternion& rotation = Quaternion::identity,
             const Quaternion& mountTilt = Quaternion::identity) {
        GameObject* car = GameObject::Create("Car");
        car->SetActive(false);
        car->SetLayer(kCarLayer);
        car->transform()->SetPositionAndRotation(position, rotation);
        body = car->AddComponent<physics::Rigidbody>();
        body->SetMass(kCarMass);
        car->AddComponent<physics::BoxCollider>()->SetSize({1.8f, 0.5f, 4.0f});
        wheels.clear();
        for (std::size_t i = 0; i < kMounts.size(); ++i) {
            GameObject* w = GameObject::Create("Wheel" + std::to_string(i), car->transform());
            w->SetLayer(kCarLayer);
            w->transform()->SetLocalPosition(kMounts[i]);
            w->transform()->SetLocalRotation(mountTilt);
            WheelController* controller = w->AddComponent<WheelController>();
            controller->SetParentRigidbody(body);
            controller->SetWheelRayTargetLayerMask(1 << kRoadLayer);
            wheels.push_back(controller);
        }
        car->SetActive(true);
    }

    // Origin height that puts a resting wheel's centre one radius less the skin above the ground.
    static float RestingOriginHeight(float springLength) {
        return 0.5f - 0.01f + springLength - kMounts[0].y;
    }

    static void Run(float seconds) { PlayerLoop::RunFrames(static_cast<int>(seconds / kDt + 0.5f), kDt); }

    physics::Rigidbody* body = nullptr;
    std::vector<WheelController*> wheels;
};

TEST_F(WheelControllerWorld, ANewWheelIsFullyExtendedAndUngrounded) {
    Ground();
    Car({0.0f, 5.0f, 0.0f});
    for (WheelController* w : wheels) {
        EXPECT_FALSE(w->IsGrounded());
        EXPECT_FALSE(w->IsBottomOut());
        EXPECT_FLOAT_EQ(w->Suspension().SpringLength(), 0.5f);
        EXPECT_EQ(w->CacheTransform(), w->transform());
        EXPECT_EQ(w->WheelRayTargetLayerMask(), 1 << kRoadLayer);
    }
}

TEST_F(WheelControllerWorld, SettlesLevelAtTheSpringsEquilibriumOnFlatGround) {
    Ground();
    // Dropped from 5 cm above its resting height with full-length springs.
    Car({0.0f, RestingOriginHeight(0.5f) + 0.05f, 0.0f});
    // The fresh tuning damps lightly (about 5 % of critical), so the bounce takes a while to die.
    Run(30.0f);

    EXPECT_GT(Vector3::Dot(body->transform()->up(), Vector3::up), 0.99999f);
    EXPECT_LT(body->velocity().magnitude(), 1e-3f);
    EXPECT_LT(body->angularVelocity().magnitude(), 1e-3f);
    for (WheelController* w : wheels) {
        EXPECT_TRUE(w->IsGrounded());
        EXPECT_FALSE(w->IsBottomOut());
        EXPECT_NEAR(w->Suspension().SpringLength(), kEquilibriumSpring, 2e-3f) << w->gameObject()->name();
        EXPECT_TRUE(w->GroundNormal() == Vector3::up);
        EXPECT_NEAR(w->GroundPoint().y, 0.0f, 1e-4f);
    }
    // The wheel rests a skin deep in the ground (a little more where the fan's hits lie off the
    // bottom of the rim), on top of its compressed spring.
    EXPECT_NEAR(body->position().y, RestingOriginHeight(kEquilibriumSpring), 0.015f);
    EXPECT_NEAR(body->position().x, 0.0f, 1e-3f);
    EXPECT_NEAR(body->position().z, 0.0f, 1e-3f);
}

TEST_F(WheelControllerWorld, RollsDownATenDegreeSlope) {
    // Euler(10, 0, 0) tips +Z down by 10 degrees: downhill is +Z along the slope.
    const Quaternion slope = Quaternion::Euler(10.0f, 0.0f, 0.0f);
    const Vector3 downhill = slope * Vector3::forward;
    const Vector3 normal = slope * Vector3::up;
    Ground(slope);
    // Put down at its resting height, so it rolls off without bouncing off its springs.
    Car(slope * Vector3{0.0f, RestingOriginHeight(kEquilibriumSpring), 0.0f}, slope);

    const int steps = 150;
    int groundedSteps = 0;
    for (int i = 0; i < steps; ++i) {
        PlayerLoop::RunFrame(kDt);
        bool all = true;
        for (WheelController* w : wheels)
            all = all && w->IsGrounded();
        groundedSteps += all;
    }

    // The wheels push only along the slope's normal, so along the slope the car gains g sin 10
    // however it bounces on its springs.
    const float seconds = steps * kDt;
    const float expected = kGravity * math::Mathf::Sin(10.0f * math::Mathf::Deg2Rad) * seconds;
    // The first compression kicks the car up by a few millimetres, which lifts the wheels for a
    // step: the fan's lowest ray ends 10 degrees off the bottom of the rim, so a wheel only sees
    // ground that reaches 7.6 mm into its circle. After that it stays on the slope.
    EXPECT_GE(groundedSteps, steps - 2);
    EXPECT_NEAR(Vector3::Dot(body->velocity(), downhill), expected, 0.02f * expected);
    EXPECT_NEAR(Vector3::Dot(body->position(), downhill), 0.5f * expected * seconds,
                0.03f * expected * seconds);
    EXPECT_NEAR(body->velocity().x, 0.0f, 1e-3f);
    EXPECT_NEAR(Vector3::Dot(body->velocity(), normal), 0.0f, 0.2f);
    EXPECT_LT(Quaternion::Angle(body->rotation(), slope), 1.0f);
    for (WheelController* w : wheels) {
        EXPECT_TRUE(w->GroundNormal() == normal);
        EXPECT_LT(w->Suspension().SpringLength(), 0.45f);
        EXPECT_GT(w->Suspension().SpringLength(), 0.1f);
    }
}

TEST_F(WheelControllerWorld, SpringsReExtendWhileAirborne) {
    Ground();
    Car({0.0f, RestingOriginHeight(0.5f) + 0.05f, 0.0f});
    Run(5.0f);
    for (WheelController* w : wheels)
        ASSERT_LT(w->Suspension().SpringLength(), 0.3f);

    body->SetPosition(body->position() + Vector3{0.0f, 30.0f, 0.0f});
    std::vector<float> previous;
    for (WheelController* w : wheels)
        previous.push_back(w->Suspension().SpringLength());
    PlayerLoop::RunFrame(kDt);
    for (std::size_t i = 0; i < wheels.size(); ++i) {
        EXPECT_FALSE(wheels[i]->IsGrounded());
        EXPECT_TRUE(wheels[i]->GroundPoint() == Vector3::zero);
        EXPECT_TRUE(wheels[i]->GroundNormal() == Vector3::zero);
        EXPECT_GT(wheels[i]->Suspension().SpringLength(), previous[i]);
    }
    Run(2.0f);
    for (WheelController* w : wheels) {
        EXPECT_FALSE(w->IsGrounded());
        EXPECT_NEAR(w->Suspension().SpringLength(), 0.5f, 2e-3f) << w->gameObject()->name();
    }
}

TEST_F(WheelControllerWorld, WithNoGroundFullyExtendedWheelsPullTheBodyDownByTheirMass) {
    Car({0.0f, 50.0f, 0.0f});
    const int steps = 10;
    PlayerLoop::RunFrames(steps, kDt);
    // Gravity plus 4 x 50 force units on 1000 kg, and no suspension force at all.
    EXPECT_NEAR(body->velocity().y, -(kGravity + 4.0f * 50.0f / kCarMass) * kDt * steps, 1e-3f);
    for (WheelController* w : wheels) {
        EXPECT_FALSE(w->IsGrounded());
        EXPECT_FLOAT_EQ(w->Suspension().SpringLength(), 0.5f);
        EXPECT_FLOAT_EQ(w->Suspension().SpringCurrentForce(), 0.0f);
    }
}

TEST_F(WheelControllerWorld, RaysIgnoreLayersOutsideTheMask) {
    Ground();
    Car({0.0f, RestingOriginHeight(kEquilibriumSpring), 0.0f});
    // A layer with nothing on it (the car's own layer would find the chassis box, which reaches
    // into the top of the wheels' circles).
    for (WheelController* w : wheels)
        w->SetWheelRayTargetLayerMask(1 << 3);
    PlayerLoop::RunFrame(kDt);
    for (WheelController* w : wheels)
        EXPECT_FALSE(w->IsGrounded());
}

TEST_F(WheelControllerWorld, TheOverrideTakesTheSuspensionForceInsteadOfTheBody) {
    Ground();
    Car({0.0f, RestingOriginHeight(kEquilibriumSpring), 0.0f});
    struct Call {
        Vector3 point, force;
    };
    std::vector<std::vector<Call>> calls(wheels.size());
    for (std::size_t i = 0; i < wheels.size(); ++i) {
        wheels[i]->SetSuspensionForceApplyOverride([&calls, i](const Vector3& point, const Vector3& force) {
            calls[i].push_back({point, force});
        });
    }
    const Vector3 bodyBefore = body->position();
    PlayerLoop::RunFrame(kDt);

    for (std::size_t i = 0; i < wheels.size(); ++i) {
        ASSERT_EQ(calls[i].size(), 1u) << i;
        EXPECT_TRUE(calls[i][0].point == bodyBefore + kMounts[i]) << i;
        EXPECT_TRUE(calls[i][0].force == Vector3::up * wheels[i]->Suspension().CurrentSuspensionForce()) << i;
        EXPECT_GT(calls[i][0].force.y, 1000.0f);
    }
    // Nothing held the body up: it fell freely for the step.
    EXPECT_NEAR(body->velocity().y, -kGravity * kDt, 1e-4f);
}

TEST_F(WheelControllerWorld, BetweenStepsTheMountIsReportedWhereTheBodyIsGoing) {
    Car({0.0f, 50.0f, 0.0f});
    body->SetUseGravity(false);
    body->SetVelocity({0.0f, 0.0f, 20.0f});
    PlayerLoop::RunFrame(kDt);
    for (std::size_t i = 0; i < wheels.size(); ++i) {
        const Vector3 mountNow = body->transform()->TransformPoint(kMounts[i]);
        // Off only by what the wheels' own weight changed in the step.
        EXPECT_LT((wheels[i]->RootPosition() - mountNow).magnitude(), 1e-3f) << i;
        EXPECT_TRUE(wheels[i]->WheelPosition() == wheels[i]->RootPosition() - Vector3::up * 0.5f) << i;
    }
}

TEST_F(WheelControllerWorld, ATiltedMountOnATurnedBodyKeepsItsOwnUpAndPlace) {
    // Yawed a quarter turn, wheels cambered by 10 degrees: the up correction is measured in the
    // world and must be applied after the body's rotation, and the mount offset turns with the body.
    Car({0.0f, 50.0f, 0.0f}, Quaternion::Euler(0.0f, 90.0f, 0.0f), Quaternion::Euler(0.0f, 0.0f, 10.0f));
    body->SetUseGravity(false);
    PlayerLoop::RunFrame(kDt);
    for (WheelController* w : wheels) {
        const engine::Transform* mount = w->transform();
        EXPECT_LT((w->RootPosition() - mount->position()).magnitude(), 1e-3f) << w->gameObject()->name();
        const Vector3 up = (w->RootPosition() - w->WheelPosition()) / w->Suspension().SpringLength();
        EXPECT_LT((up - mount->up()).magnitude(), 1e-4f) << w->gameObject()->name();
    }
}

TEST_F(WheelControllerWorld, ACloneOfTheCarRidesOnItsOwnWheels) {
    Ground();
    Car({0.0f, RestingOriginHeight(0.5f), 0.0f});
    GameObject* original = body->gameObject();
    GameObject* clone = GameObject::Instantiate(*original);
    clone->transform()->SetPosition({20.0f, RestingOriginHeight(0.5f), 0.0f});
    auto* cloneBody = clone->GetComponent<physics::Rigidbody>();
    std::vector<WheelController*> cloneWheels;
    clone->GetComponentsInChildren(cloneWheels);
    ASSERT_EQ(cloneWheels.size(), 4u);

    Run(1.0f);
    for (std::size_t i = 0; i < cloneWheels.size(); ++i) {
        EXPECT_EQ(cloneWheels[i]->ParentRigidbody(), cloneBody);
        EXPECT_EQ(cloneWheels[i]->CacheTransform(), cloneWheels[i]->transform());
        EXPECT_TRUE(cloneWheels[i]->IsGrounded());
        EXPECT_NEAR(cloneWheels[i]->RootPosition().x, 20.0f + kMounts[i].x, 1e-2f) << i;
        EXPECT_NEAR(wheels[i]->RootPosition().x, kMounts[i].x, 1e-2f) << i;
    }
    // Each car stands on its own four springs.
    EXPECT_NEAR(cloneBody->position().y, body->position().y, 1e-3f);
}

// A hook set up for one car may have captured that car: a clone must not send its forces there.
TEST_F(WheelControllerWorld, ACloneTakesNoSuspensionForceHookAndPushesItsOwnBody) {
    Ground();
    Car({0.0f, RestingOriginHeight(kEquilibriumSpring), 0.0f});
    int originalHookCalls = 0;
    for (WheelController* w : wheels)
        w->SetSuspensionForceApplyOverride(
            [&originalHookCalls](const Vector3&, const Vector3&) { ++originalHookCalls; });
    GameObject* clone = GameObject::Instantiate(*body->gameObject());
    clone->transform()->SetPosition({20.0f, RestingOriginHeight(kEquilibriumSpring), 0.0f});
    std::vector<WheelController*> cloneWheels;
    clone->GetComponentsInChildren(cloneWheels);
    ASSERT_EQ(cloneWheels.size(), 4u);
    for (WheelController* w : cloneWheels)
        EXPECT_FALSE(w->SuspensionForceApplyOverride()) << w->gameObject()->name();

    PlayerLoop::RunFrame(kDt);
    // Only the original's four wheels called its hook; the clone's springs held the clone up.
    EXPECT_EQ(originalHookCalls, 4);
    EXPECT_GT(clone->GetComponent<physics::Rigidbody>()->velocity().y, -kGravity * kDt * 0.5f);
}

TEST_F(WheelControllerWorld, AWheelWithoutABodyReportsItOnceAndDoesNothing) {
    std::vector<std::string> errors;
    const auto sink = engine::Debug::AddSink([&errors](engine::Debug::Level level, std::string_view text) {
        if (level == engine::Debug::Level::Error) errors.emplace_back(text);
    });
    GameObject* w = GameObject::Create("LooseWheel");
    WheelController* controller = w->AddComponent<WheelController>();
    PlayerLoop::RunFrames(3, kDt);
    engine::Debug::RemoveSink(sink);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("LooseWheel"), std::string::npos);
    EXPECT_FALSE(controller->IsGrounded());
}

TEST_F(WheelControllerWorld, AHitFromBelowTheGroundSurfaceBottomsOut) {
    Ground();
    // Mounts 0.1 m above the ground: the wheel centre starts 0.4 m under the surface, deeper than
    // spring and rim allow. Only the rays starting above the surface find it.
    Car({0.0f, 0.1f - kMounts[0].y, 0.0f});
    PlayerLoop::RunFrame(kDt);
    for (WheelController* w : wheels) {
        EXPECT_TRUE(w->IsGrounded());
        EXPECT_TRUE(w->IsBottomOut());
        EXPECT_FLOAT_EQ(w->Suspension().SpringLength(), 0.0f);
    }
}

} // namespace
} // namespace Game::Car::Wheels
