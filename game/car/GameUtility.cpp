/*
 * Puts together a car's behaviour in two steps by adding components to the car it is given. The
 * ready step adds the five components used before the start, and the boost step adds the drive,
 * gearbox and effects and takes one ready component off again. Neither step keeps state of its
 * own, and a null car is ignored.
 */
#include "game/car/GameUtility.h"

#include "game/car/CarEntity.h"
#include "game/car/CarPlayerContext.h"
#include "game/car/components/CarDynamicControl.h"
#include "game/car/components/CarEngine.h"
#include "game/car/components/CarGearBox.h"
#include "game/car/components/CarNO2Accumulator.h"
#include "game/car/components/CarPlayerInput.h"
#include "game/car/components/CarPointerControl2D.h"
#include "game/car/components/CarPointerControl3D.h"
#include "game/car/components/CarStageComponents.h"
#include "game/car/effects/CarNO2FX.h"
#include "game/car/effects/CarShiftFX.h"

namespace Game::Car {

void GameUtility::AddCarReadyComponents(CarEntity* car) {
    if (!car) return;
    car->AddComponent(new WheelSuspensionViewSync());
    car->AddComponent(new CarFixAtPoint());
    car->AddComponent(new CarWheelBottomOutHandle());
    car->AddComponent(new CarFocusTargetCreator());
    car->AddComponent(new CarFocusTargetUpdaterWhenReady());
}

void GameUtility::AddCarBoostStageComponents(CarEntity* car) {
    if (!car) return;
    car->AddComponent(new CarEngine());
    car->AddComponent(new CarGearBox());
    car->AddComponent(new CarFixInRoad());
    car->AddComponent(new CarShiftFX());
    car->AddComponent(new CarNO2FX());
    car->AddComponent(new CarDynamicControl());
    car->AddComponent(new CarWheelRotate());
    ICarPlayerContext& context = CarPlayerContext::Get();
    if (context.IsPlayerCar(*car)) {
        // Exactly one pointer control goes on, because the gearbox looks it up under the shared
        // CarPointerControl ID. Other cars get neither pointer nor input, so their gearbox sees no
        // press.
        if (context.IsVariantLogicA())
            car->AddComponent(new CarPointerControl2D());
        else
            car->AddComponent(new CarPointerControl3D());
        car->AddComponent(new CarPlayerInput());
        car->AddComponent(new CarNO2Accumulator());
    }
    // The other four ready components stay on the car.
    car->RemoveComponent(CarFixAtPoint::UniqueId());
}

} // namespace Game::Car
