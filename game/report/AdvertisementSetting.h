#pragma once

#include "platform/engine/FieldVisitor.h"

#include <string>

namespace Game::Report {

// The ad network's keys and the interstitial rules, for an ad integration that nothing calls yet.
class AdvertisementSetting {
public:
    const std::string& Key() const { return key; }
    // The iPhone identifiers on an iPhone, the Android ones everywhere else.
    const std::string& InterstitialKey() const;
    const std::string& RewardKey() const;
    const std::string& BannerKey() const;

    void Visit(engine::FieldVisitor& v) {
        v.Field("key", key);
        v.Field("androidInterstitialKey", androidInterstitialKey);
        v.Field("androidRewardKey", androidRewardKey);
        v.Field("androidBannerKey", androidBannerKey);
        v.Field("iosInterstitialKey", iosInterstitialKey);
        v.Field("iosRewardKey", iosRewardKey);
        v.Field("iosBannerKey", iosBannerKey);
        v.Field("interstitialAdCanPlayMinLevel", interstitialAdCanPlayMinLevel);
        v.Field("interstitialAdCoolDownSeconds", interstitialAdCoolDownSeconds);
        v.Field("successRewardAdResetInterstitialAdCoolDown", successRewardAdResetInterstitialAdCoolDown);
    }

    std::string key;
    std::string androidInterstitialKey, androidRewardKey, androidBannerKey;
    std::string iosInterstitialKey, iosRewardKey, iosBannerKey;
    // Lowest level at which an interstitial may play.
    int interstitialAdCanPlayMinLevel = 3;
    // Seconds between interstitials at least.
    float interstitialAdCoolDownSeconds = 60;
    bool successRewardAdResetInterstitialAdCoolDown = true;
};

} // namespace Game::Report
