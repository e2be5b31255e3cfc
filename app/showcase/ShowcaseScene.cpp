#include "app/showcase/ShowcaseScene.h"

#include "app/showcase/ShowcaseDirector.h"
#include "app/showcase/ShowcaseDriver.h"
#include "platform/asset/TypeRegistry.h"

namespace app {

void RegisterShowcaseTypes() {
    asset::TypeRegistry::RegisterComponent<ShowcaseDriver>("ShowcaseDriver");
    asset::TypeRegistry::RegisterComponent<ShowcaseDirector>("ShowcaseDirector");
    asset::TypeRegistry::RegisterComponent<ShowcaseWheelView>("ShowcaseWheelView");
}

} // namespace app
