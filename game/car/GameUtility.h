#pragma once

namespace Game::Car {

class CarEntity;

// The car's component sets per race stage, in the order they run.
class GameUtility {
public:
    // After the level has loaded or restarted: WheelSuspensionViewSync, CarFixAtPoint,
    // CarWheelBottomOutHandle, CarFocusTargetCreator, CarFocusTargetUpdaterWhenReady.
    static void AddCarReadyComponents(CarEntity* car);
    // At the race start: CarEngine, CarGearBox, CarFixInRoad, CarShiftFX, CarNO2FX,
    // CarDynamicControl, CarWheelRotate; then on the player's car its pointer control
    // (CarPointerControl2D in variant logic A, else CarPointerControl3D), CarPlayerInput and
    // CarNO2Accumulator; finally CarFixAtPoint goes.
    static void AddCarBoostStageComponents(CarEntity* car);
};

} // namespace Game::Car
