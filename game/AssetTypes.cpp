#include "game/AssetTypes.h"

#include "game/level/SceneManager.h"

namespace Game {

void RegisterAssetTypes() { Level::RegisterAssetTypes(); }

} // namespace Game
