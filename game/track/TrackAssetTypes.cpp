/*
 * Gives the asset type registry a string name for each track class, then lets the level scene
 * check register itself. No state is kept here, so the whole effect lies in the registry and the
 * check.
 */
#include "game/track/TrackAssetTypes.h"

#include "game/car/setting/CarWaterAreaSetting.h"
#include "game/track/BoatMove.h"
#include "game/track/JumpPlatTrigger.h"
#include "game/track/LevelSceneCheck.h"
#include "game/track/RaceEndIndicator.h"
#include "game/track/SceneObjectPut.h"
#include "game/track/Slope.h"
#include "game/track/Trampoline.h"
#include "game/track/VelocitySetter.h"
#include "game/track/WaterArea.h"
#include "platform/asset/TypeRegistry.h"

namespace Game::Level {

void RegisterTrackAssetTypes() {
    using asset::TypeRegistry;
    // The setting is registered as a record, whereas the classes below are registered as
    // components.
    TypeRegistry::RegisterRecord<Car::Setting::CarWaterAreaSetting>("CarWaterAreaSetting");
    // The names are plain literals: renaming a class leaves its registered name unchanged until
    // the string is edited too.
    TypeRegistry::RegisterComponent<WaterArea>("WaterArea");
    TypeRegistry::RegisterComponent<BoatMove>("BoatMove");
    TypeRegistry::RegisterComponent<Slope>("Slope");
    TypeRegistry::RegisterComponent<JumpPlatTrigger>("JumpPlatTrigger");
    TypeRegistry::RegisterComponent<VelocitySetter>("VelocitySetter");
    TypeRegistry::RegisterComponent<Trampoline>("Trampoline");
    TypeRegistry::RegisterComponent<SceneObjectPut>("SceneObjectPut");
    TypeRegistry::RegisterComponent<SceneObjectPutCurve>("SceneObjectPutCurve");
    TypeRegistry::RegisterComponent<RaceEndIndicator>("RaceEndIndicator");
    RegisterLevelSceneCheck();
}

} // namespace Game::Level
