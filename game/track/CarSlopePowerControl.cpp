/*
 * Keeps its own along-road speed and turns it into body velocity while the car is on a slope. Each
 * physics step first updates that speed from NO2 or steepness, caps it and applies the race-end
 * braking, and only then picks a branch by the body's actual motion and height. The road direction
 * comes from CarSlopeDynamicControl, so without that component nothing is driven.
 */
#include "game/track/CarSlopePowerControl.h"

#include "game/car/components/CarNo2Consumer.h"
#include "game/car/setting/SlopeSetting.h"
#include "game/core/UniqueIdGenerator.h"
#include "game/level/SceneManager.h"
#include "game/track/CarSlopeDynamicControl.h"
#include "game/track/No2SpeedCap.h"
#include "game/track/Slope.h"
#include "platform/engine/Transform.h"
#include "platform/math/Mathf.h"
#include "platform/physics/Rigidbody.h"

#include <algorithm>

namespace Game::Car {

namespace Mathf = math::Mathf;
using math::Vector3;

int CarSlopePowerControl::UniqueId() { return UniqueIdGenerator::Of<CarSlopePowerControl>(); }

void CarSlopePowerControl::OnComponentAttach() {
    SpecificEntityComponentBase::OnComponentAttach();
    no2Consumer = GetEntityComponent<CarNo2Consumer>(CarNo2Consumer::UniqueId());
    slopeDynamic = GetEntityComponent<CarSlopeDynamicControl>(CarSlopeDynamicControl::UniqueId());
    const physics::Rigidbody* body = specificOwner->Rigidbody();
    // Vertical speed is dropped: a velocity of (0, -3, 4) starts the ride at 4 m/s.
    currentSpeed = body ? Vector3::ProjectOnPlane(body->velocity(), Vector3::up).magnitude() : 0.0f;
    maxSpeedMultiplier = No2MaxSpeedMultiplier();
}

void CarSlopePowerControl::OnEntityFixedUpdate(float dt, float) {
    const Level::Slope* slope = Level::Slope::Current();
    physics::Rigidbody* body = specificOwner->Rigidbody();
    const CarSlopeDynamicControl* dynamic = slopeDynamic.get();
    if (!slope || !slope->SlopeSetting() || !body || !dynamic) return;
    const Setting::SlopeSetting& setting = *slope->SlopeSetting();
    const Vector3 roadDirection = dynamic->RoadDirection();

    const CarNo2Consumer* consumer = no2Consumer.get();
    if (consumer && consumer->IsNO2On()) {
        currentSpeed += setting.No2ForwardAcceleration() * dt;
    } else {
        // The angle has no sign, so climbs and descents slow the car alike: 0 degrees costs
        // nothing, 45 degrees costs half of MaxDeceleration per second.
        const float angle = Vector3::Angle(Vector3::forward, roadDirection);
        currentSpeed -= setting.MaxDeceleration() * Mathf::Clamp01(angle / 90.0f) * dt;
    }
    currentSpeed = std::min(currentSpeed, setting.MaxVelocity() * maxSpeedMultiplier);

    const Level::SceneManager* level = Level::SceneManager::Current();
    const Vector3 position = OwnerTransform()->position();
    // Without a level the end lies at infinity, so the braking never starts and the forward easing
    // below stays active.
    const float raceEnd = level ? level->RaceEndPositionZ() : Mathf::Infinity;
    if (position.z > raceEnd)
        currentSpeed = Mathf::MoveTowards(currentSpeed, 0.0f, kRaceEndDeceleration * dt);

    Vector3 v = body->velocity();
    // Tests the body's real velocity, not currentSpeed, and returns before any write, so the car
    // keeps the velocity physics gave it.
    if (v.z <= 0.0f) {
        RemoveSelf();
        return;
    }
    if (position.y < slope->SlopeEndY()) {
        body->SetVelocity(roadDirection * currentSpeed);
        return;
    }
    // Only a rise is damped; falling is left to physics. At a 0.02 s step, 2 m/s upward becomes
    // 1.4.
    if (v.y > 0.0f) v.y = Mathf::MoveTowards(v.y, 0.0f, kAirRiseDamping * dt);
    if (position.z < raceEnd) v.z = Mathf::MoveTowards(v.z, kAirForwardSpeed, kAirForwardEase * dt);
    body->SetVelocity(v);
}

} // namespace Game::Car
