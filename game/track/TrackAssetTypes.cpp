#include "game/track/TrackAssetTypes.h"

#include "game/car/setting/CarWaterAreaSetting.h"
#include "game/track/BoatMove.h"
#include "game/track/LevelSceneCheck.h"
#include "game/track/RaceEndIndicator.h"
#include "game/track/WaterArea.h"
#include "platform/asset/TypeRegistry.h"

namespace Game::Level {

void RegisterTrackAssetTypes() {
    using asset::TypeRegistry;
    TypeRegistry::RegisterRecord<Car::Setting::CarWaterAreaSetting>("CarWaterAreaSetting");
    TypeRegistry::RegisterComponent<WaterArea>("WaterArea");
    TypeRegistry::RegisterComponent<BoatMove>("BoatMove");
    TypeRegistry::RegisterComponent<RaceEndIndicator>("RaceEndIndicator");
    RegisterLevelSceneCheck();
}

} // namespace Game::Level
