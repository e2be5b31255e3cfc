#pragma once

namespace Game::Level {
enum class LevelType;
}

namespace Game::Car {

class CarEntity;

// The track's part of the car's deceleration-stage set, by level type.
class TrackStageComponents {
public:
    // Adds, after the stage's CarNo2Consumer: CarTrampolineHandler on every level; on a slope level
    // CarSlopeDynamicControl then CarSlopePowerControl (only while a Slope is current: a slope level
    // without one logs an error and coasts without them); on an air level the car's air control, so
    // that holding NO2 pitches and pushes the car there as it does after leaving water. The water
    // components are the stage's own.
    static void AddCarDecelerationComponents(CarEntity* car, Level::LevelType levelType);
};

} // namespace Game::Car
