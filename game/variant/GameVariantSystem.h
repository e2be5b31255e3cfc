#pragma once

#include "game/core/System.h"
#include "game/variant/GameVariantLogic.h"
#include "game/variant/VariantConfig.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace Game::GameVariant {

class VariantAssetData;

// The game variant of this run, and the asset paths that prefer the variant's own copies. Every
// asset path of the game is built here (through AssetPathUtility): a path the current variant
// lists resolves under "Assets/Game/Variants/" + its folder, every other one under "Assets/Game/".
class GameVariantSystem final : public System<GameVariantSystem> {
public:
    static constexpr const char* GameFolder = "Assets/Game/";
    static constexpr const char* VariantsFolder = "Assets/Game/Variants/";
    // The asset database's suffixes for scenes and templates.
    static constexpr const char* SceneExtension = ".scene";
    static constexpr const char* TemplateExtension = ".prefab";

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

private:
    friend class Game::SystemBase;
    // Null: the default game.
    explicit GameVariantSystem(const VariantConfig* currentVariantConfig);

    std::optional<VariantConfig> currentVariantConfig;
    std::shared_ptr<const VariantAssetData> currentVariantAssetData;
};

} // namespace Game::GameVariant
