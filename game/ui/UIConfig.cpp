#include "game/ui/UIConfig.h"

#include <stdexcept>

namespace Game::UI {

std::unordered_map<int, UIAssetInfo>& UIConfig::UiAssetInfoDic() {
    // Built on first use: form classes register from their first use, which may come before any
    // other static of this file is initialised.
    static std::unordered_map<int, UIAssetInfo> uiAssetInfoDic;
    return uiAssetInfoDic;
}

void UIConfig::RegisterForm(int formType, std::string_view assetName, int depth) {
    auto [it, added] = UiAssetInfoDic().try_emplace(formType, UIAssetInfo{std::string(assetName), depth});
    if (!added)
        throw std::logic_error("An item with the same key has already been added. Key: " +
                               std::to_string(formType));
}

bool UIConfig::GetUiAssetNameAndDepth(int formType, std::string& assetName, int& depth) {
    assetName = "ErrorForm";
    depth = 1;
    const auto& dic = UiAssetInfoDic();
    auto it = dic.find(formType);
    if (it == dic.end()) return false;
    assetName = it->second.assetName;
    depth = it->second.uiDepth;
    return true;
}

} // namespace Game::UI
