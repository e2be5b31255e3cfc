#include "game/variant/GameVariantSystem.h"

#include "game/core/ResourceUtility.h"
#include "game/variant/GameVariantSetting.h"
#include "game/variant/VariantAssetData.h"
#include "platform/asset/TypeRegistry.h"
#include "platform/task/Task.h"

#include <stdexcept>

namespace Game::GameVariant {
namespace {

std::string Join(std::string_view a, std::string_view b, std::string_view c = {}) {
    std::string path;
    path.reserve(a.size() + b.size() + c.size());
    path.append(a).append(b).append(c);
    return path;
}

} // namespace

GameVariantSystem::GameVariantSystem(const VariantConfig* config) {
    if (config) currentVariantConfig = *config;
}

GameVariantSystem::~GameVariantSystem() {
    if (AssetPathUtility::VariantResolver() == this) AssetPathUtility::SetVariantResolver(nullptr);
}

void GameVariantSystem::OnEnable() {
    System::OnEnable();
    AssetPathUtility::SetVariantResolver(this);
}

void GameVariantSystem::OnDisable() {
    System::OnDisable();
    if (AssetPathUtility::VariantResolver() == this) AssetPathUtility::SetVariantResolver(nullptr);
}

GameVariantLogic GameVariantSystem::CurrentLogic() {
    const GameVariantSystem* system = Get();
    if (!system || !system->currentVariantConfig) return GameVariantLogic::Default;
    return system->currentVariantConfig->logic;
}

std::string GameVariantSystem::VariantAssetDataPath() const {
    if (!currentVariantConfig) return {};
    return Join(VariantsFolder, currentVariantConfig->folder, "/VariantAssetData.asset");
}

std::string GameVariantSystem::GetAssetPath(std::string_view relative) const {
    if (currentVariantConfig && currentVariantAssetData && currentVariantAssetData->ContainAsset(relative))
        return Join(VariantsFolder, currentVariantConfig->folder + "/", relative);
    return Join(AssetPathUtility::GameFolder, relative);
}

std::string GameVariantSystem::FindVariantPath(std::string_view relative) {
    if (const GameVariantSystem* system = Get()) return system->GetAssetPath(relative);
    return Join(AssetPathUtility::GameFolder, relative);
}

std::string GameVariantSystem::GetVariantSceneAssetPath(std::string_view p) {
    return FindVariantPath(Join("Scene/", p, AssetPathUtility::SceneSuffix));
}
std::string GameVariantSystem::GetVariantEntityAssetPath(std::string_view p) {
    return FindVariantPath(Join("Entity/", p, AssetPathUtility::TemplateSuffix));
}
std::string GameVariantSystem::GetVariantUIFormAssetPath(std::string_view p) {
    return FindVariantPath(Join("UI/Form/", p, AssetPathUtility::TemplateSuffix));
}
std::string GameVariantSystem::GetVariantUISpriteAssetPath(std::string_view p) {
    return FindVariantPath(Join("UI/Sprites/", p, AssetPathUtility::SpriteSuffix));
}
std::string GameVariantSystem::GetVariantCommonAssetPath(std::string_view p) { return FindVariantPath(p); }

task::Task<void> GameVariantSystem::StartUpAsync() {
    // The only load before the variant exists: by its absolute path.
    auto setting = co_await ResourceUtility::LoadAssetAsync<const GameVariantSetting>(
        GameVariantSetting::AssetPath, false);
    if (!setting) throw std::runtime_error(std::string("无法载入") + GameVariantSetting::AssetPath);
    const VariantConfig* config = nullptr;
    if (!setting->CheckIsUseVariant(config)) {
        SystemBase::Create<GameVariantSystem>(nullptr);
        co_return;
    }
    SystemBase::Create<GameVariantSystem>(config);
    co_await LoadVariantAssetDataAsync();
}

task::Task<void> GameVariantSystem::LoadVariantAssetDataAsync() {
    GameVariantSystem* system = Get();
    if (!system || !system->currentVariantConfig) co_return;
    const std::string path = system->VariantAssetDataPath();
    auto loaded = co_await ResourceUtility::LoadAssetAsync<const VariantAssetData>(path, false);
    if (!loaded) throw std::runtime_error("无法载入" + path);
    // Init() consumes its list: work on a copy, so the cached asset stays as the file says.
    auto data = std::make_shared<VariantAssetData>(*loaded);
    ResourceUtility::UnLoadAsset(loaded);
    data->Init();
    // The system may have gone while the list loaded.
    if (GameVariantSystem* current = Get()) current->SetVariantAssetData(std::move(data));
}

void RegisterAssetTypes() {
    asset::TypeRegistry::RegisterRecord<GameVariantSetting>("GameVariantSetting");
    asset::TypeRegistry::RegisterRecord<VariantAssetData>("VariantAssetData");
}

} // namespace Game::GameVariant
