#include "game/report/AdvertisementSetting.h"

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

} // namespace Game::Report
