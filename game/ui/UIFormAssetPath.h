#pragma once

#include <string>
#include <string_view>

namespace Game::UI {

// The path of a form's template under the game's asset folder.
inline std::string UIFormAssetPath(std::string_view assetName) {
    return "Assets/Game/UI/Form/" + std::string(assetName) + ".prefab";
}

} // namespace Game::UI
