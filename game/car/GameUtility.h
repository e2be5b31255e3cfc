#pragma once

namespace Game::Car {

class CarEntity;

// The car's component sets per race stage, in the order they run.
class GameUtility {
public:
    // After the level has loaded or restarted: WheelSuspensionViewSync, CarFixAtPoint,
    // CarWheelBottomOutHandle, CarFocusTargetCreator, CarFocusTargetUpdaterWhenReady.
    static void AddCarReadyComponents(CarEntity* car);
    // At the race start: CarEngine, CarGearBox, CarFixInRoad, CarDynamicControl, CarWheelRotate;
    // then on the player's car its pointer control (CarPointerControl2D in variant logic A, else
    // CarPointerControl3D), CarPlayerInput and CarNO2Accumulator; finally CarFixAtPoint goes.
    // The shift and NO2 effects join this set with the effect components.
    static void AddCarBoostStageComponents(CarEntity* car);
};

} // namespace Game::Car
