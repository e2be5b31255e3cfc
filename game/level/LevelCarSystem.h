#pragma once

#include "game/core/System.h"
#include "platform/engine/Ref.h"
#include "platform/task/Task.h"

#include <memory>

namespace Game::Car {
class CarEntity;
}

namespace Game::Level {

// Holds the one player car of a loaded level. LoadAsync() shows the car from its template
// ("Car/Car01") in the entity group "Car" and stands it on the level's start position; removing the
// system hides the car, which detaches every component the race gave it. The level flow creates a
// new one for every load and restart.
class LevelCarSystem final : public System<LevelCarSystem> {
public:
    static constexpr const char* CarAssetName = "Car/Car01";

    // The shown car; null before LoadAsync() has finished and after the system was removed.
    Car::CarEntity* PlayerCar() const;
    // The registered system's car, or null when there is no system or no car yet.
    static Car::CarEntity* CurrentPlayerCar();

    // Completes once the car is shown and placed at SceneManager::Current()->StartPosition() with
    // no rotation (at the origin when no level is loaded). A show that fails ends it with the entity
    // manager's error, naming the template.
    task::Task<> LoadAsync();

    void OnDisable() override;

private:
    friend class Game::SystemBase;
    LevelCarSystem() = default;

    engine::Ref<Car::CarEntity> playerCar;
    // Cleared when the system is disabled: a load still under way then hands its car back instead
    // of touching a system that is gone.
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

} // namespace Game::Level
