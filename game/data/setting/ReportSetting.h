#pragma once

#include "platform/engine/FieldVisitor.h"

#include <string>

namespace Game::Report {

// The analytics keys ("Setting/ReportSetting.asset"). They are data, never code; only the Android
// key is used on the platforms we build.
class ReportSetting {
public:
    const std::string& AttributionDevKeyIOS() const { return attributionDevKeyIOS; }
    const std::string& AttributionDevKeyAndroid() const { return attributionDevKeyAndroid; }
    const std::string& AttributionIosAppId() const { return attributionIosAppId; }

    void Visit(engine::FieldVisitor& v) {
        v.Field("attributionDevKeyIOS", attributionDevKeyIOS);
        v.Field("attributionDevKeyAndroid", attributionDevKeyAndroid);
        v.Field("attributionIosAppId", attributionIosAppId);
    }

    std::string attributionDevKeyIOS;
    std::string attributionDevKeyAndroid;
    std::string attributionIosAppId;
};

} // namespace Game::Report
