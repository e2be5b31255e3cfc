#pragma once

#include <string>
#include <string_view>

namespace Game {

// Where the active game variant keeps its own copies of assets. The variant system installs one;
// it returns the full asset path for a path relative to the game folder ("Scene/Lv1.scene"):
// under the variant's folder when the variant has that asset, under "Assets/Game/" otherwise.
class IVariantAssetPathResolver {
public:
    virtual ~IVariantAssetPathResolver() = default;
    virtual std::string GetAssetPath(std::string_view relativePath) const = 0;
};

// Turns the short names used in code into full asset paths, giving the active game variant the
// chance to supply its own copy of an asset. Without a resolver installed every path is under the
// common game folder "Assets/Game/".
class AssetPathUtility {
public:
    static constexpr std::string_view GameFolder = "Assets/Game/";
    static constexpr std::string_view SceneSuffix = ".scene";
    static constexpr std::string_view TemplateSuffix = ".prefab";
    static constexpr std::string_view SpriteSuffix = ".sprite";

    // "Lv1" -> "Assets/Game/Scene/Lv1.scene".
    static std::string GetSceneAssetPath(std::string_view relativePath);
    // "Car" -> "Assets/Game/Entity/Car.prefab".
    static std::string GetEntityAssetPath(std::string_view relativePath);
    // "HomeForm" -> "Assets/Game/UI/Form/HomeForm.prefab".
    static std::string GetUIFormAssetPath(std::string_view relativePath);
    // "Coin" -> "Assets/Game/UI/Sprites/Coin.sprite".
    static std::string GetSpritePath(std::string_view relativePath);
    // Any other asset; the path carries its folder and suffix ("Setting/GameSetting.asset").
    static std::string GetCommonAssetPath(std::string_view relativePath);

    // The variant system installs itself here (null removes it); it must outlive its
    // installation.
    static void SetVariantResolver(const IVariantAssetPathResolver* resolver) { variantResolver = resolver; }
    static const IVariantAssetPathResolver* VariantResolver() { return variantResolver; }

private:
    static std::string Resolve(std::string relativePath);
    static inline const IVariantAssetPathResolver* variantResolver = nullptr;
};

} // namespace Game
