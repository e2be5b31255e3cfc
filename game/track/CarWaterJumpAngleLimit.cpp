/*
 * Limits the car's pitch after a jump and ends itself by whichever comes first: a delayed task in
 * frame time, the countdown in physics time, or contact with water as reported by
 * CarWaterDetector. Each physics step checks for the end, applies a torque, then decides whether
 * the spin may go on.
 */
#include "game/track/CarWaterJumpAngleLimit.h"

#include "game/car/setting/CarWaterAreaSetting.h"
#include "game/core/UniqueIdGenerator.h"
#include "game/entity/EntityComponentRef.h"
#include "game/track/CarWaterDetector.h"
#include "game/track/WaterArea.h"
#include "platform/math/Vector3.h"
#include "platform/physics/Rigidbody.h"
#include "platform/task/DelayAwaiter.h"
#include "platform/task/Task.h"

#include <cmath>

namespace Game::Car {

using math::Vector3;

namespace {

// Removes the limiter once its time has gone by in frame time, unless it is gone already.
task::Task<void> RemoveAfter(Entity::EntityComponentRef<CarWaterJumpAngleLimit> limiter, int milliseconds) {
    // The component can be detached or replaced during the wait, so it is looked up again through
    // the ref afterwards.
    co_await task::Delay(milliseconds);
    if (CarWaterJumpAngleLimit* alive = limiter.get(); alive && alive->Available()) alive->RemoveSelf();
}

} // namespace

CarWaterJumpAngleLimit::CarWaterJumpAngleLimit(float minAngle, float maxAngle, float constTime)
    : minAngle(minAngle), maxAngle(maxAngle), constTime(constTime) {}

int CarWaterJumpAngleLimit::UniqueId() { return UniqueIdGenerator::Of<CarWaterJumpAngleLimit>(); }

void CarWaterJumpAngleLimit::OnComponentAttach() {
    CarWaterComponentBase::OnComponentAttach();
    // Rounded, not truncated: 0.35f is slightly below 0.35 and would otherwise become 349 ms
    // instead of 350.
    const int milliseconds = static_cast<int>(std::lround(static_cast<double>(constTime) * 1000.0));
    RemoveAfter(Entity::EntityComponentRef<CarWaterJumpAngleLimit>(this), milliseconds).Forget();
}

void CarWaterJumpAngleLimit::OnEntityFixedUpdate(float dt, float) {
    // With 0.05 s left and steps of 0.02 s, two steps act and the third removes the limiter.
    constTime -= dt;
    const auto* detector = GetEntityComponent<CarWaterDetector>(CarWaterDetector::UniqueId());
    if (constTime < 0.0f || (detector && detector->InWater())) {
        RemoveSelf();
        // Must leave here, since Car() is null once detached.
        return;
    }
    const Level::WaterArea* area = Level::WaterArea::Current();
    physics::Rigidbody* body = Car()->CarRigidbody();
    if (!body || !area || !area->WaterAreaSetting()) return;
    const float torque = area->WaterAreaSetting()->TorqueInAir();

    const Vector3 omega = body->angularVelocity();
    const float pitch = PitchAngle(body->rotation());
    if (Car()->IsNo2Using()) {
        body->AddTorque(Vector3::left * torque, physics::ForceMode::Impulse);
    } else {
        body->AddTorque(Vector3::right * (torque * 0.5f), physics::ForceMode::Impulse);
    }
    // A negative x spin raises the nose. With limits -20 and 30, a pitch of 32 is stopped while
    // rising but may fall back freely. Stopping clears the spin on all three axes.
    const bool pastLimit = (omega.x < 0.0f && pitch > maxAngle) || (omega.x > 0.0f && pitch < minAngle);
    body->SetAngularVelocity(pastLimit ? Vector3::zero : omega);
}

} // namespace Game::Car
