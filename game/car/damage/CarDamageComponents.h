#pragma once

namespace Game::Car {

class CarEntity;

// The deceleration stage's damage set, in this order: CarCollisionDeformHandler (dents), then
// CarCollisionDropHandler (knocks parts off; it adds CarPartsReset). Attached after the stage's
// other components, so on clearing the car the dents are undone first, then the dropped parts lose
// their bodies, and last the parts go back in place.
void AddCarDamageComponents(CarEntity* car);

} // namespace Game::Car
