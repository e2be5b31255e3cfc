/*
 * Pushes the car along world +z with a force that depends on its speed against a target speed.
 * Attaching sets the base speed from the car's setting and starts the target there; later the
 * gearbox raises the target in shares of that base. Each physics step measures the signed ground
 * speed and applies DriveForce for it.
 */
#include "game/car/components/CarEngine.h"

#include "game/car/CarPlayerContext.h"
#include "game/car/setting/CarSetting.h"
#include "game/core/UniqueIdGenerator.h"
#include "platform/math/Mathf.h"
#include "platform/math/Vector3.h"
#include "platform/physics/Rigidbody.h"

namespace Game::Car {

namespace Mathf = math::Mathf;
using math::Vector3;

int CarEngine::UniqueId() { return UniqueIdGenerator::Of<CarEngine>(); }

void CarEngine::SetBaseSpeed(float speed) {
    // A speed of 40 with an effect of 0.1 gives 44. The current target is left as it is.
    baseSpeed = speed * (1.0f + CarPlayerContext::Get().PowerUpgradeEffect());
}

void CarEngine::OnComponentAttach() {
    SpecificEntityComponentBase::OnComponentAttach();
    SetBaseSpeed(specificOwner->CarSetting().SpeedProperty().BaseSpeed());
    curTargetSpeed = baseSpeed;
}

float CarEngine::DriveForce(float speed) const {
    const auto& property = specificOwner->CarSetting().SpeedProperty();
    const float target = curTargetSpeed;
    // With a target of 50, a speed of 25 reads the curve at 0.5. Negative speeds clamp to 0, so a
    // car rolling backwards gets the force of the curve's start.
    if (speed < target)
        return property.TorqueForceCurve().Evaluate(Mathf::Clamp01(speed / target)) *
               property.MAXTorqueForce();
    // At or above the target. A target of 0 or less makes (s − T) ÷ T no ratio: any forward speed
    // then counts as the full overshoot, standing still as none.
    const float over =
        target > 0.0f ? Mathf::Clamp01((speed - target) / target) : (speed > 0.0f ? 1.0f : 0.0f);
    // The curve is read backwards: at 75 against a target of 50, the overshoot is 0.5 and the
    // curve is read at 0.5, negated.
    return -property.TorqueForceCurve().Evaluate(1.0f - over) * property.MAXTorqueForce();
}

void CarEngine::OnEntityFixedUpdate(float, float) {
    physics::Rigidbody* body = specificOwner->Rigidbody();
    if (!body) return;
    const Vector3 v = Vector3::ProjectOnPlane(body->velocity(), Vector3::up);
    // Vertical speed is already removed, so a velocity of (3, 5, 4) gives 5 and (3, 5, −4) gives
    // −5.
    const float s = v.z <= 0.0f ? -v.magnitude() : v.magnitude();
    body->AddForce(Vector3::forward * DriveForce(s));
}

} // namespace Game::Car
