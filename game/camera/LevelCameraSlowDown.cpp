/*
 * Runs once, on attach: the level type picks a shot together with the car's rail for it, the rig
 * goes live on that shot, and LevelDollyCamera starts the flight along the rail.
 */
#include "game/camera/LevelCameraSlowDown.h"

#include "game/camera/LevelCameraBoost.h"
#include "game/camera/LevelCameraEntity.h"
#include "game/car/CarEntity.h"
#include "game/core/UniqueIdGenerator.h"
#include "game/level/SceneManager.h"

namespace Game::GameCamera {

int LevelCameraSlowDown::UniqueId() { return UniqueIdGenerator::Of<LevelCameraSlowDown>(); }

void LevelCameraSlowDown::OnComponentAttach() {
    SpecificEntityComponentBase::OnComponentAttach();
    LevelCameraEntity& rig = *specificOwner;
    const Level::SceneManager* level = Level::SceneManager::Current();
    // Without a level descriptor the slope shot stands in, as for any type but water and air.
    const Level::LevelType type = level ? level->LevelType() : Level::LevelType::Slope;
    const Car::CarEntity* car = rig.targetCar;
    LevelDollyCamera* shot = &rig.slopeDownDollyCamera;
    // Without a car the rail is null; SlowDownCameraMove takes that as a rail of length 0 and
    // holds the shot at position 0.
    vcam::SmoothPath* path = car ? car->SlopeDownCameraPath() : nullptr;
    if (type == Level::LevelType::Water) {
        shot = &rig.slowDownDollyCamera;
        path = car ? car->SlowDownCameraPath() : nullptr;
    } else if (type == Level::LevelType::Air) {
        shot = &rig.airSlowDownDollyCamera;
        path = car ? car->AirSlowDownCameraPath() : nullptr;
    }
    rig.SwitchToVirtualCameraConfig(shot);
    LevelDollyCamera::SlowDownCameraMove(*shot, path);
    // Dropped last, once the slow-down shot has been requested and its flight started.
    rig.RemoveComponent(LevelCameraBoost::UniqueId());
}

} // namespace Game::GameCamera
