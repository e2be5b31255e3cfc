/*
 * Computes a car's motion in water once per physics step, from the detector's surface height and
 * the current WaterArea's setting. Each step copies velocity, spin and rotation from the body,
 * adjusts the copies, and writes them back together at the end, while buoyancy goes to the body
 * directly as forces. The sinking flags are decided first because buoyancy, slowing and the fall
 * limit depend on them.
 */
#include "game/track/CarForceInWater.h"

#include "game/car/setting/CarWaterAreaSetting.h"
#include "game/core/UniqueIdGenerator.h"
#include "game/track/CarWaterDetector.h"
#include "game/track/No2SpeedCap.h"
#include "game/track/WaterArea.h"
#include "platform/engine/Transform.h"
#include "platform/math/Mathf.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/physics/Rigidbody.h"

#include <algorithm>

namespace Game::Car {

using math::Quaternion;
using math::Vector3;

int CarForceInWater::UniqueId() { return UniqueIdGenerator::Of<CarForceInWater>(); }

void CarForceInWater::Clear() {
    isSinking = false;
    isCompleteSinking = false;
    maxSpeedMultiplier = 1.0f;
}

void CarForceInWater::OnComponentAttach() {
    CarWaterComponentBase::OnComponentAttach();
    // Read once per attach, so a multiplier that changes while the car is in the water is not
    // picked up until the next attach.
    maxSpeedMultiplier = No2MaxSpeedMultiplier();
}

void CarForceInWater::AddBuoyancy(physics::Rigidbody& body, const engine::Transform* point,
                                  const Setting::CarBuoyancyForceParameter& parameter,
                                  float waterSurfaceHeight) {
    if (!point) return;
    const Vector3 at = point->position();
    // Positive when the point is under the raised surface: surface 2, addition 0.5 and point
    // height 1.5 give a depth of 1. With a full-force distance of 2 the curve is then read at 0.5;
    // deeper than 2 it stays at the curve's end.
    const float depth = waterSurfaceHeight + parameter.WaterSurfaceHeightAddition() - at.y;
    if (depth <= 0.0f) return;
    const float share = parameter.BuoyancyForceCurve().Evaluate(
        math::Mathf::Clamp01(depth / parameter.MAXBuoyancyForceCorrespondSinkingDistance()));
    body.AddForceAtPosition(Vector3::up * (share * parameter.MAXBuoyancyForce()), at);
}

void CarForceInWater::OnEntityFixedUpdate(float dt, float) {
    const auto* detector = GetEntityComponent<CarWaterDetector>(CarWaterDetector::UniqueId());
    const Level::WaterArea* area = Level::WaterArea::Current();
    physics::Rigidbody* body = Car() ? Car()->CarRigidbody() : nullptr;
    if (!detector || !detector->InWater() || !area || !area->WaterAreaSetting() || !body) return;
    const Setting::CarWaterAreaSetting& s = *area->WaterAreaSetting();

    const Vector3 v = body->velocity();
    Vector3 omega = body->angularVelocity();
    Quaternion q = body->rotation();
    const float surface = detector->WaterSurfaceHeight();

    // Signed world z speed, so a car drifting backwards counts as sinking too. When the checks
    // above return early, both flags keep their values from the last full step.
    isSinking = v.z <= s.StartSinkingForwardSpeed();
    isCompleteSinking = body->position().y <= detector->CompleteSinkingHeight();

    float vy = v.y;
    float vz = v.z;
    const float deceleration =
        isCompleteSinking ? s.CompleteSinkingForwardDeceleration() : s.NormalForwardDeceleration();
    // NO2 keeps the car afloat even below the sinking speed.
    const bool buoyant = Car()->IsNo2Using() || !isSinking;
    if (buoyant) {
        AddBuoyancy(*body, Car()->FrontBuoyancyForcePoint(), s.FrontBuoyancyForceParameter(), surface);
        AddBuoyancy(*body, Car()->RearBuoyancyForcePoint(), s.RearBuoyancyForceParameter(), surface);
    }
    if (Car()->IsNo2Using()) {
        const auto& no2 = s.No2ForceParameter();
        // The cap acts at once: with a top speed of 20 and a multiplier of 1.1, a car entering at
        // 30 drops to 22 in one step.
        vz = std::min(vz + no2.ForwardSpeedAcceleration() * dt, no2.MAXForwardSpeed() * maxSpeedMultiplier);
    } else {
        // Limits only the fall: with a limit of 3, -8 becomes -3, while a rising speed passes
        // unchanged.
        if (isSinking) vy = std::max(-s.MAXSinkingDownSpeed(), vy);
        vz = math::Mathf::MoveTowards(vz, 0.0f, deceleration * dt);
    }

    // MoveTowards lands exactly on zero instead of overshooting, which is what lets the exact
    // comparison below succeed.
    omega = Vector3::MoveTowards(omega, Vector3::zero, s.AngularVelocityDeceleration() * dt);
    // Only a car that has stopped spinning turns back to face forward.
    if (omega.x == 0.0f && omega.y == 0.0f && omega.z == 0.0f) {
        q = Quaternion::RotateTowards(q, Quaternion::identity, s.ResetToForwardRotateSpeed() * dt);
    }
    // A pitch past its limit that is still growing is stopped and eased back.
    const float pitch = PitchAngle(q);
    if ((omega.x < 0.0f && pitch > s.MAXPitchAngle()) || (omega.x > 0.0f && pitch < s.MINPitchAngle())) {
        // Clears spin on all three axes, not just pitch. At a 0.02 s step the blend below covers
        // 8% of the remaining turn.
        omega = Vector3::zero;
        q = Quaternion::Slerp(q, Quaternion::identity, 4.0f * dt);
    }

    body->SetRotation(q);
    body->SetPosition(body->position());
    body->SetVelocity({v.x, vy, vz});
    body->SetAngularVelocity(omega);
}

} // namespace Game::Car
