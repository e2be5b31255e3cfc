#include "game/level/LevelCarSystem.h"

#include "game/car/CarEntity.h"
#include "game/entity/EntityGroupName.h"
#include "game/entity/EntityUtility.h"
#include "game/level/SceneManager.h"
#include "platform/engine/Transform.h"
#include "platform/math/Quaternion.h"
#include "platform/physics/Rigidbody.h"

#include <stdexcept>
#include <string>

namespace Game::Level {

Car::CarEntity* LevelCarSystem::PlayerCar() const { return playerCar.get(); }

Car::CarEntity* LevelCarSystem::CurrentPlayerCar() {
    const LevelCarSystem* cars = Get();
    return cars ? cars->PlayerCar() : nullptr;
}

task::Task<> LevelCarSystem::LoadAsync() {
    const std::shared_ptr<bool> stillHere = alive;
    Car::CarEntity* car = co_await Entity::EntityUtility::ShowEntityAsync<Car::CarEntity>(
        CarAssetName, Entity::EntityGroupName::Car);
    if (!car)
        throw std::runtime_error(std::string("the entity ") + CarAssetName + " is not a car (CarEntity)");
    // The system may have been removed while the car loaded (a restart during the load): the car
    // would then belong to nobody, so it goes straight back.
    if (!*stillHere) {
        Entity::EntityUtility::HideEntity(car);
        co_return;
    }
    playerCar = car;
    const SceneManager* scene = SceneManager::Current();
    const math::Vector3 start = scene ? scene->StartPosition() : math::Vector3();
    engine::Transform* transform = car->CachedTransform();
    transform->SetPositionAndRotation(start, math::Quaternion::identity);
    // The body follows at once, so the start-line hold records this spot and not the pool's.
    if (physics::Rigidbody* body = car->Rigidbody()) {
        body->SetPosition(start);
        body->SetRotation(math::Quaternion::identity);
    }
}

void LevelCarSystem::OnDisable() {
    System::OnDisable();
    *alive = false;
    if (Car::CarEntity* car = playerCar.get()) Entity::EntityUtility::HideEntity(car);
    playerCar = nullptr;
}

} // namespace Game::Level
