/*
 * Registers ShowcaseDriver under a fixed string that scene data must spell identically.
 */
#include "app/showcase/ShowcaseScene.h"

#include "app/showcase/ShowcaseDriver.h"
#include "platform/asset/TypeRegistry.h"

namespace app {

void RegisterShowcaseTypes() { asset::TypeRegistry::RegisterComponent<ShowcaseDriver>("ShowcaseDriver"); }

} // namespace app
