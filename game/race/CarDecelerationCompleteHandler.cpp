#include "game/race/CarDecelerationCompleteHandler.h"

#include "game/core/UniqueIdGenerator.h"
#include "game/level/SceneManager.h"
#include "game/race/RaceEvaluationSystem.h"
#include "game/track/WaterArea.h"
#include "platform/math/Mathf.h"
#include "platform/physics/Rigidbody.h"

#include <cmath>

namespace Game::Race {

int CarDecelerationCompleteHandler::UniqueId() {
    return UniqueIdGenerator::Of<CarDecelerationCompleteHandler>();
}

bool CarDecelerationCompleteHandler::IsAtRest(float carZ, float carY, float speedZ, float speedY,
                                              float angularSpeed, bool hasWaterArea, float waterAreaEndZ,
                                              float startY) {
    // Off the track: nothing below to stop it, and its forward speed may never drop.
    if (carY < startY - FallLimit) return true;
    if (speedZ > RestSpeedZ) return false;
    // Floating or sunk inside the pool: it may bob and turn for a long time yet.
    if (hasWaterArea && carZ < waterAreaEndZ) return true;
    return std::fabs(speedY) < 1.0f && angularSpeed < 1.0f;
}

void CarDecelerationCompleteHandler::OnEntityFixedUpdate(float elapseSeconds, float realElapseSeconds) {
    SpecificEntityComponentBase::OnEntityFixedUpdate(elapseSeconds, realElapseSeconds);
    physics::Rigidbody* body = specificOwner ? specificOwner->Rigidbody() : nullptr;
    const Level::SceneManager* scene = Level::SceneManager::Current();
    if (!body || !scene) return;
    const math::Vector3 p = body->position();
    math::Vector3 v = body->velocity();
    if (p.z > scene->RaceEndPositionZ()) {
        // Past the race end: a gentle brake of 1 m/s per second.
        v.z = math::Mathf::MoveTowards(v.z, 0.0f, elapseSeconds);
        body->SetVelocity(v);
    }
    const Level::WaterArea* water = Level::WaterArea::Current();
    if (!IsAtRest(p.z, p.y, v.z, v.y, body->angularVelocity().magnitude(), water != nullptr,
                  water ? water->WaterAreaEndZ() : 0.0f, scene->StartPosition().y))
        return;
    Entity::GameEntityLogic* owner = specificOwner;
    SystemBase::Create<RaceEvaluationSystem>();
    owner->RemoveComponent(this);
}

} // namespace Game::Race
