#pragma once

#include <string>

namespace Game::UI {

// A form type's entry in the catalogue: its asset name and its depth (a UiDepth value).
struct UIAssetInfo {
    std::string assetName;
    int uiDepth = 0;
};

} // namespace Game::UI
