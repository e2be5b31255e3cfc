/*
 * Adds the denting component and then the part-dropping component to a car, and does nothing for a
 * null car.
 */
#include "game/car/damage/CarDamageComponents.h"

#include "game/car/CarEntity.h"
#include "game/car/damage/CarCollisionDeformHandler.h"
#include "game/car/damage/CarCollisionDropHandler.h"

namespace Game::Car {

void AddCarDamageComponents(CarEntity* car) {
    if (!car) return;
    car->AddComponent(new CarCollisionDeformHandler());
    car->AddComponent(new CarCollisionDropHandler());
}

} // namespace Game::Car
