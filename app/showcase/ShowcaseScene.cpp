#include "app/showcase/ShowcaseScene.h"

#include "app/showcase/ShowcaseDirector.h"
#include "app/showcase/ShowcaseDriver.h"
#include "game/car/wheels/WheelController.h"
#include "platform/asset/TypeRegistry.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"

namespace app {

void RegisterShowcaseTypes() {
    asset::TypeRegistry::RegisterComponent<physics::Rigidbody>("Rigidbody");
    asset::TypeRegistry::RegisterComponent<physics::BoxCollider>("BoxCollider");
    asset::TypeRegistry::RegisterComponent<Game::Car::Wheels::WheelController>("WheelController");
    asset::TypeRegistry::RegisterComponent<ShowcaseDriver>("ShowcaseDriver");
    asset::TypeRegistry::RegisterComponent<ShowcaseDirector>("ShowcaseDirector");
    asset::TypeRegistry::RegisterComponent<ShowcaseWheelView>("ShowcaseWheelView");
}

} // namespace app
