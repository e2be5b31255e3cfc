#pragma once

#include "game/ui/UIAssetInfo.h"

#include <string>
#include <string_view>
#include <unordered_map>

namespace Game::UI {

// The catalogue of forms: form type → asset name and depth. Every form class registers itself
// here in the same step that draws its form type (FormLogic<T>::UniqueId), so a form type that
// code can read is always registered.
class UIConfig {
public:
    // Throws std::logic_error "An item with the same key has already been added. Key: <type>" for
    // a form type that is registered already (the first entry stays).
    static void RegisterForm(int formType, std::string_view assetName, int depth);
    // Sets the outputs to "ErrorForm" and 1, then, for a registered form type, to its entry and
    // answers true; false for an unregistered one.
    static bool GetUiAssetNameAndDepth(int formType, std::string& assetName, int& depth);

private:
    static std::unordered_map<int, UIAssetInfo>& UiAssetInfoDic();
};

} // namespace Game::UI
