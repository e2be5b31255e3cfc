/*
 * Brakes the car along Z by a fixed amount in each physics step.
 */
#include "game/race/CarSkipRaceHandler.h"

#include "game/core/UniqueIdGenerator.h"
#include "platform/math/Mathf.h"
#include "platform/physics/Rigidbody.h"

namespace Game::Race {

int CarSkipRaceHandler::UniqueId() { return UniqueIdGenerator::Of<CarSkipRaceHandler>(); }

void CarSkipRaceHandler::OnEntityFixedUpdate(float elapseSeconds, float realElapseSeconds) {
    SpecificEntityComponentBase::OnEntityFixedUpdate(elapseSeconds, realElapseSeconds);
    physics::Rigidbody* body = specificOwner ? specificOwner->Rigidbody() : nullptr;
    if (!body) return;
    math::Vector3 v = body->velocity();
    // MoveTowards stops at the target, so the car never reverses: 50 m/s becomes 30, 10, then 0.
    v.z = math::Mathf::MoveTowards(v.z, 0.0f, BrakeStep);
    body->SetVelocity(v);
}

} // namespace Game::Race
