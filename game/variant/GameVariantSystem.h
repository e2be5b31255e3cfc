#pragma once

#include "game/core/AssetPathUtility.h"
#include "game/core/System.h"
#include "game/variant/GameVariantLogic.h"
#include "game/variant/VariantConfig.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace task {
template <class T>
class Task;
}

namespace Game::GameVariant {

class VariantAssetData;

// The game variant of this run, and the asset paths that prefer the variant's own copies. Every
// asset path of the game is built here (through AssetPathUtility): a path the current variant
// lists resolves under "Assets/Game/Variants/" + its folder, every other one under "Assets/Game/".
//
// While registered it is AssetPathUtility's variant resolver.
class GameVariantSystem final : public System<GameVariantSystem>, public IVariantAssetPathResolver {
public:
    static constexpr std::string_view VariantsFolder = "Assets/Game/Variants/";

    // Start-up: loads the variant setting, makes or recalls the player's assignment (the player
    // data store must be registered), creates the system and, for a variant, loads its asset list.
    // Fails with "无法载入" + the path when the setting or the variant's asset list does not load.
    static task::Task<void> StartUpAsync();
    // Loads the current variant's asset list ("无法载入" + its path when it does not load); done at
    // once for the default game.
    static task::Task<void> LoadVariantAssetDataAsync();

    // Default when there is no system or no current variant.
    static GameVariantLogic CurrentLogic();

    // The variant played, or null for the default game.
    const VariantConfig* CurrentVariantConfig() const {
        return currentVariantConfig ? &*currentVariantConfig : nullptr;
    }
    const VariantAssetData* CurrentVariantAssetData() const { return currentVariantAssetData.get(); }
    // "Assets/Game/Variants/" + folder + "/VariantAssetData.asset" of the current variant; empty
    // for the default game.
    std::string VariantAssetDataPath() const;
    // Installs the loaded asset list (after its Init()).
    void SetVariantAssetData(std::shared_ptr<const VariantAssetData> data) {
        currentVariantAssetData = std::move(data);
    }

    // These work with or without a system: without one (or without a variant, or before its asset
    // list is loaded) every path is under "Assets/Game/".
    static std::string FindVariantPath(std::string_view relativePathFromGameFolder);
    static std::string GetVariantSceneAssetPath(std::string_view relativePath);
    static std::string GetVariantEntityAssetPath(std::string_view relativePath);
    static std::string GetVariantUIFormAssetPath(std::string_view relativePath);
    static std::string GetVariantUISpriteAssetPath(std::string_view relativePath);
    static std::string GetVariantCommonAssetPath(std::string_view relativePath);

    // The resolver's answer: FindVariantPath for this system's variant.
    std::string GetAssetPath(std::string_view relativePath) const override;

    void OnEnable() override;
    void OnDisable() override;
    ~GameVariantSystem() override;

private:
    friend class Game::SystemBase;
    // Null: the default game.
    explicit GameVariantSystem(const VariantConfig* currentVariantConfig);

    std::optional<VariantConfig> currentVariantConfig;
    std::shared_ptr<const VariantAssetData> currentVariantAssetData;
};

// Registers GameVariantSetting and VariantAssetData with the asset database; once at start-up
// (and in tools) before loading them.
void RegisterAssetTypes();

} // namespace Game::GameVariant
