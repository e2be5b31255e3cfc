#include "game/AssetTypes.h"

#include "game/data/DataAssetTypes.h"
#include "game/level/SceneManager.h"
#include "game/report/ReportEventSystem.h"
#include "game/variant/GameVariantSystem.h"

namespace Game {

void RegisterAssetTypes() {
    Level::RegisterAssetTypes();
    Data::RegisterAssetTypes();
    GameVariant::RegisterAssetTypes();
    Report::RegisterAssetTypes();
}

} // namespace Game
