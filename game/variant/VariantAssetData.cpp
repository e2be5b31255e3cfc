/*
 * Turns the loaded path list into a hash set for exact look-ups; ContainAsset finds nothing until
 * Init has run.
 */
#include "game/variant/VariantAssetData.h"

namespace Game::GameVariant {

// A second call leaves the set empty, because the first one used up the list.
void VariantAssetData::Init() {
    variantAssetPathSet.clear();
    for (auto& path : variantAssetPaths)
        variantAssetPathSet.insert(std::move(path));
    variantAssetPaths.clear();
    variantAssetPaths.shrink_to_fit();
}

bool VariantAssetData::ContainAsset(std::string_view relativePath) const {
    if (relativePath.empty()) return false;
    return variantAssetPathSet.count(std::string(relativePath)) > 0;
}

} // namespace Game::GameVariant
