#include "game/variant/GameVariantSystem.h"

#include "game/variant/VariantAssetData.h"

namespace Game::GameVariant {

GameVariantSystem::GameVariantSystem(const VariantConfig* config) {
    if (config) currentVariantConfig = *config;
}

GameVariantLogic GameVariantSystem::CurrentLogic() {
    const GameVariantSystem* system = Get();
    if (!system || !system->currentVariantConfig) return GameVariantLogic::Default;
    return system->currentVariantConfig->logic;
}

std::string GameVariantSystem::VariantAssetDataPath() const {
    if (!currentVariantConfig) return {};
    return VariantsFolder + currentVariantConfig->folder + "/VariantAssetData.asset";
}

std::string GameVariantSystem::FindVariantPath(std::string_view relative) {
    const GameVariantSystem* system = Get();
    if (system && system->currentVariantConfig && system->currentVariantAssetData &&
        system->currentVariantAssetData->ContainAsset(relative))
        return VariantsFolder + system->currentVariantConfig->folder + "/" + std::string(relative);
    return GameFolder + std::string(relative);
}

std::string GameVariantSystem::GetVariantSceneAssetPath(std::string_view p) {
    return FindVariantPath("Scene/" + std::string(p) + SceneExtension);
}
std::string GameVariantSystem::GetVariantEntityAssetPath(std::string_view p) {
    return FindVariantPath("Entity/" + std::string(p) + TemplateExtension);
}
std::string GameVariantSystem::GetVariantUIFormAssetPath(std::string_view p) {
    return FindVariantPath("UI/Form/" + std::string(p) + TemplateExtension);
}
std::string GameVariantSystem::GetVariantUISpriteAssetPath(std::string_view p) {
    return FindVariantPath("UI/Sprites/" + std::string(p) + ".sprite");
}
std::string GameVariantSystem::GetVariantCommonAssetPath(std::string_view p) { return FindVariantPath(p); }

} // namespace Game::GameVariant
