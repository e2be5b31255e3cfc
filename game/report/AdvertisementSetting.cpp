#include "game/report/AdvertisementSetting.h"

#include "game/report/ReportEventSystem.h"
#include "platform/asset/TypeRegistry.h"

namespace Game::Report {
namespace {

// The builds we make run on Linux desktops and Android; an iOS build would answer true.
constexpr bool kRunningOnIPhone = false;

} // namespace

const std::string& AdvertisementSetting::InterstitialKey() const {
    return kRunningOnIPhone ? iosInterstitialKey : androidInterstitialKey;
}
const std::string& AdvertisementSetting::RewardKey() const {
    return kRunningOnIPhone ? iosRewardKey : androidRewardKey;
}
const std::string& AdvertisementSetting::BannerKey() const {
    return kRunningOnIPhone ? iosBannerKey : androidBannerKey;
}

void RegisterAssetTypes() {
    asset::TypeRegistry::RegisterRecord<AdvertisementSetting>("AdvertisementSetting");
}

} // namespace Game::Report
