/*
 * Picks the track's components for a car from the level type at the moment of the call; a later
 * change of the current slope does not alter the set.
 */
#include "game/track/TrackStageComponents.h"

#include "game/car/CarEntity.h"
#include "game/core/Log.h"
#include "game/level/LevelType.h"
#include "game/track/CarSlopeDynamicControl.h"
#include "game/track/CarSlopePowerControl.h"
#include "game/track/CarTrampolineHandler.h"
#include "game/track/Slope.h"

namespace Game::Car {

void TrackStageComponents::AddCarDecelerationComponents(CarEntity* car, Level::LevelType levelType) {
    if (!car) return;
    car->AddComponent(new CarTrampolineHandler());
    switch (levelType) {
    case Level::LevelType::Slope:
        // Current() is filled by Slope::OnSceneLoadComplete, so calling this before that step
        // takes the error path even when the scene has a slope.
        if (!Level::Slope::Current()) {
            Log::Error(
                "Slope level without a Slope in its scene: the car coasts without the slope components");
            break;
        }
        car->AddComponent(new CarSlopeDynamicControl());
        car->AddComponent(new CarSlopePowerControl());
        break;
    case Level::LevelType::Air:
        // A null air control is skipped.
        if (Entity::EntityComponentBase* air = car->CreateForceInAir()) car->AddComponent(air);
        break;
    case Level::LevelType::Water:
        break;
    }
}

} // namespace Game::Car
