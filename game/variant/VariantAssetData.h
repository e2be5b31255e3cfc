#pragma once

#include "platform/engine/FieldVisitor.h"

#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace Game::GameVariant {

// The assets one variant replaces ("Assets/Game/Variants/" + folder + "/VariantAssetData.asset"):
// relative paths from the game folder, e.g. "Entity/Car/Car01.prefab"; the variant's copy lies at
// the same relative path under its folder.
class VariantAssetData {
public:
    // Informational; no behaviour reads it.
    std::string rootFolderName;
    std::vector<std::string> variantAssetPaths;

    void Visit(engine::FieldVisitor& v) {
        v.Field("rootFolderName", rootFolderName);
        v.Field("variantAssetPaths", variantAssetPaths);
    }

    // Builds the look-up set from the list and drops the list.
    void Init();
    // Whether the variant has its own copy of `relativePath` (exact, case-sensitive); never for an
    // empty path.
    bool ContainAsset(std::string_view relativePath) const;

private:
    std::unordered_set<std::string> variantAssetPathSet;
};

} // namespace Game::GameVariant
