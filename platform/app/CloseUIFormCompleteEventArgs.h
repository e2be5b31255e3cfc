/*
 * Carries the facts of one closed form to event handlers as a pooled event object. Create takes an
 * instance from the ReferencePool and fills it in, and Clear empties it for its next use.
 */
#pragma once

#include "platform/app/GameEventArgs.h"
#include "platform/app/ReferencePool.h"
#include "platform/app/UIFormEventIds.h"
#include "platform/app/UserData.h"

#include <string>
#include <string_view>

namespace fw {

// A form was closed (its instance is back in the pool).
class CloseUIFormCompleteEventArgs final : public GameEventArgs {
public:
    static constexpr int EventId = UIFormEventIds::CloseUIFormComplete;
    int Id() const override { return EventId; }

    int serialId = 0;
    std::string uiFormAssetName;
    std::string uiGroupName;
    UserData userData;

    // Sets all four fields, so nothing from an earlier use shows through. The strings are copied,
    // so the caller's views need not outlive the call.
    static CloseUIFormCompleteEventArgs* Create(int serialId, std::string_view uiFormAssetName,
                                                std::string_view uiGroupName, const UserData& userData) {
        auto* e = ReferencePool::Acquire<CloseUIFormCompleteEventArgs>();
        e->serialId = serialId;
        e->uiFormAssetName = uiFormAssetName;
        e->uiGroupName = uiGroupName;
        e->userData = userData;
        return e;
    }

    void Clear() override {
        serialId = 0;
        uiFormAssetName.clear();
        uiGroupName.clear();
        userData.reset();
    }
};

} // namespace fw
