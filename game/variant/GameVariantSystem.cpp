/*
 * Applies the player's variant to asset paths. StartUpAsync loads the setting, lets it choose,
 * creates the system with the choice and, for a variant, loads the list of assets that variant
 * replaces. From then on GetAssetPath sends listed assets to the variant's folder and all others
 * to the game folder. While enabled, the system is also the resolver that AssetPathUtility holds.
 * The checks at the end test the setting and the lists against the files present.
 */
#include "game/variant/GameVariantSystem.h"

#include "game/core/ResourceUtility.h"
#include "game/variant/GameVariantSetting.h"
#include "game/variant/VariantAssetData.h"
#include "platform/asset/AssetChecks.h"
#include "platform/asset/AssetFile.h"
#include "platform/asset/TypeRegistry.h"
#include "platform/task/Task.h"

#include <stdexcept>

namespace Game::GameVariant {
namespace {

// The result owns its characters, so temporaries may be passed as parts.
std::string Join(std::string_view a, std::string_view b, std::string_view c = {}) {
    std::string path;
    path.reserve(a.size() + b.size() + c.size());
    path.append(a).append(b).append(c);
    return path;
}

} // namespace

// Copied, because the pointer leads into the loaded setting, which need not outlive start-up.
GameVariantSystem::GameVariantSystem(const VariantConfig* config) {
    if (config) currentVariantConfig = *config;
}

GameVariantSystem::~GameVariantSystem() {
    // Cleared only when it is still this system, so a resolver set later by another one stays;
    // without this a destroyed system could remain registered.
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

// Without a system, or with one made for the default game, the answer is Default, so callers need
// no check of their own.
GameVariantLogic GameVariantSystem::CurrentLogic() {
    const GameVariantSystem* system = Get();
    if (!system || !system->currentVariantConfig) return GameVariantLogic::Default;
    return system->currentVariantConfig->logic;
}

// For folder "A" this is VariantsFolder followed by "A/VariantAssetData.asset"; empty for the
// default game.
std::string GameVariantSystem::VariantAssetDataPath() const {
    if (!currentVariantConfig) return {};
    return Join(VariantsFolder, currentVariantConfig->folder, "/VariantAssetData.asset");
}

std::string GameVariantSystem::GetAssetPath(std::string_view relative) const {
    // Until the list has arrived, every asset resolves to the game folder, even under a variant.
    if (currentVariantConfig && currentVariantAssetData && currentVariantAssetData->ContainAsset(relative))
        return Join(VariantsFolder, currentVariantConfig->folder + "/", relative);
    return Join(AssetPathUtility::GameFolder, relative);
}

// Usable before the system exists: paths then lead to the game folder.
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
// Takes the path as it is, so the caller supplies folder and suffix.
std::string GameVariantSystem::GetVariantCommonAssetPath(std::string_view p) { return FindVariantPath(p); }

task::Task<void> GameVariantSystem::StartUpAsync() {
    // The only load before the variant exists: by its absolute path.
    auto setting = co_await ResourceUtility::LoadAssetAsync<const GameVariantSetting>(
        GameVariantSetting::AssetPath, false);
    if (!setting) throw std::runtime_error(std::string("无法载入") + GameVariantSetting::AssetPath);
    const VariantConfig* config = nullptr;
    if (!setting->CheckIsUseVariant(config)) {
        // The default game gets a system too, one without a config, and needs no list.
        SystemBase::Create<GameVariantSystem>(nullptr);
        co_return;
    }
    // Must come before the list is loaded, since the loader finds the config through Get().
    // `setting` stays alive in this coroutine, which keeps `config` valid until the constructor
    // has copied it.
    SystemBase::Create<GameVariantSystem>(config);
    co_await LoadVariantAssetDataAsync();
}

task::Task<void> GameVariantSystem::LoadVariantAssetDataAsync() {
    GameVariantSystem* system = Get();
    if (!system || !system->currentVariantConfig) co_return;
    // Held as a string of its own across the wait, so nothing is read through `system` afterwards.
    const std::string path = system->VariantAssetDataPath();
    auto loaded = co_await ResourceUtility::LoadAssetAsync<const VariantAssetData>(path, false);
    if (!loaded) throw std::runtime_error("无法载入" + path);
    // Init() consumes its list: work on a copy, so the cached asset stays as the file says.
    auto data = std::make_shared<VariantAssetData>(*loaded);
    ResourceUtility::UnLoadAsset(loaded);
    // Done before the list is handed over, so GetAssetPath does not meet one that is still
    // unprepared.
    data->Init();
    // The system may have gone while the list loaded.
    if (GameVariantSystem* current = Get()) current->SetVariantAssetData(std::move(data));
}

namespace {

// The validator's rules beyond the fields: names the sticky choice can tell apart, and a folder
// with an asset list for every variant.
std::vector<std::string> CheckSetting(const GameVariantSetting& setting, std::string_view) {
    std::vector<std::string> faults = setting.Problems();
    for (std::size_t i = 0; i < setting.variantConfigs.size(); ++i) {
        const VariantConfig& config = setting.variantConfigs[i];
        // Problems() has already reported the empty folder; a second message about a missing list
        // would only repeat it.
        if (config.folder.empty()) continue;
        const std::string list =
            Join(GameVariantSystem::VariantsFolder, config.folder, "/VariantAssetData.asset");
        if (!asset::AssetFile::Exists(list))
            faults.push_back("variantConfigs[" + std::to_string(i) + "].folder: " + list + " is missing");
    }
    return faults;
}

// Every asset a variant lists must have its copy in the variant's folder (the folder of the list).
std::vector<std::string> CheckAssetData(const VariantAssetData& data, std::string_view path) {
    std::vector<std::string> faults;
    // Keeps the last slash: "V/A/VariantAssetData.asset" gives "V/A/". Without any slash, rfind
    // gives npos, adding 1 wraps to 0 and the folder is empty.
    const std::string folder(path.substr(0, path.rfind('/') + 1));
    for (std::size_t i = 0; i < data.variantAssetPaths.size(); ++i) {
        const std::string& relative = data.variantAssetPaths[i];
        const std::string field = "variantAssetPaths[" + std::to_string(i) + "]: ";
        if (relative.empty()) {
            faults.push_back(field + "empty");
            continue;
        }
        const std::string copy = folder + relative;
        bool exists = false;
        // An exception for one path becomes a fault of that entry, so the rest of the list is
        // still checked.
        try {
            exists = asset::AssetFile::Exists(copy);
        } catch (const std::exception& e) {
            faults.push_back(field + e.what());
            continue;
        }
        if (!exists) faults.push_back(field + "the variant's copy " + copy + " is missing");
    }
    return faults;
}

} // namespace

void RegisterAssetTypes() {
    // Guards only the checks, which are registered once; the record types are registered again on
    // each call.
    static bool registered = false;
    asset::TypeRegistry::RegisterRecord<GameVariantSetting>("GameVariantSetting");
    asset::TypeRegistry::RegisterRecord<VariantAssetData>("VariantAssetData");
    if (registered) return;
    registered = true;
    asset::AssetChecks::Register<GameVariantSetting>(&CheckSetting);
    asset::AssetChecks::Register<VariantAssetData>(&CheckAssetData);
}

} // namespace Game::GameVariant
