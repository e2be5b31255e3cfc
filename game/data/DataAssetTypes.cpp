#include "game/data/DataAssetTypes.h"

#include "game/data/setting/GameSetting.h"
#include "game/data/setting/QualitySetting.h"
#include "game/data/setting/ReportSetting.h"
#include "platform/asset/TypeRegistry.h"

namespace Game::Data {

void RegisterAssetTypes() {
    asset::TypeRegistry::RegisterRecord<GameSetting>("GameSetting");
    asset::TypeRegistry::RegisterRecord<Report::ReportSetting>("ReportSetting");
    asset::TypeRegistry::RegisterRecord<Quality::QualitySetting>("QualitySetting");
}

} // namespace Game::Data
