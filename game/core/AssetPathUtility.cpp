/*
 * Builds each path in two steps: a public getter joins a folder and suffix around the short name
 * where its kind has them, then Resolve passes that relative path to the installed resolver or
 * puts the game folder in front. The resolver is read on every call, so strings returned earlier
 * do not change when it is swapped.
 */
#include "game/core/AssetPathUtility.h"

namespace Game {

namespace {

std::string Concat(std::string_view folder, std::string_view name, std::string_view suffix) {
    std::string path;
    path.reserve(folder.size() + name.size() + suffix.size());
    path.append(folder).append(name).append(suffix);
    return path;
}

} // namespace

std::string AssetPathUtility::Resolve(std::string relativePath) {
    // The resolver's answer is returned unchanged, since it already includes the root folder.
    if (variantResolver) return variantResolver->GetAssetPath(relativePath);
    return Concat(GameFolder, relativePath, {});
}

std::string AssetPathUtility::GetSceneAssetPath(std::string_view relativePath) {
    return Resolve(Concat("Scene/", relativePath, SceneSuffix));
}

std::string AssetPathUtility::GetEntityAssetPath(std::string_view relativePath) {
    return Resolve(Concat("Entity/", relativePath, TemplateSuffix));
}

std::string AssetPathUtility::GetUIFormAssetPath(std::string_view relativePath) {
    return Resolve(Concat("UI/Form/", relativePath, TemplateSuffix));
}

std::string AssetPathUtility::GetSpritePath(std::string_view relativePath) {
    return Resolve(Concat("UI/Sprites/", relativePath, SpriteSuffix));
}

std::string AssetPathUtility::GetCommonAssetPath(std::string_view relativePath) {
    return Resolve(std::string(relativePath));
}

} // namespace Game
