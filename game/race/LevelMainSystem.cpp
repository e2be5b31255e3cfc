#include "game/race/LevelMainSystem.h"

#include "game/core/Log.h"
#include "game/data/GameDataSystem.h"

namespace Game::GameSystem {

void LevelMainSystem::OnEnable() {
    System::OnEnable();
    StartLoadPlayerLevel();
}

std::string LevelMainSystem::PlayerLevelSceneName() {
    const auto* data = GameDataSystem::Get();
    return "Lv" + std::to_string(data ? data->Level() : 0);
}

void LevelMainSystem::StartLoadPlayerLevel() {
    requestedLevelScene = PlayerLevelSceneName();
    Log::Info("LevelMainSystem: the level flow is not built yet; " + requestedLevelScene + " is not loaded");
}

} // namespace Game::GameSystem
