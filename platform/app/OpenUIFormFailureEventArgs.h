#pragma once

#include "platform/app/GameEventArgs.h"
#include "platform/app/ReferencePool.h"
#include "platform/app/UIFormEventIds.h"
#include "platform/app/UserData.h"

#include <string>
#include <string_view>

namespace fw {

// A form could not be opened: its template did not load, the loaded asset made no form, or the
// form's set-up threw. Carries the request and the reason.
class OpenUIFormFailureEventArgs final : public GameEventArgs {
public:
    static constexpr int EventId = UIFormEventIds::OpenUIFormFailure;
    int Id() const override { return EventId; }

    int serialId = 0;
    std::string uiFormAssetName;
    std::string uiGroupName;
    bool pauseCoveredUIForm = false;
    std::string errorMessage;
    UserData userData;

    static OpenUIFormFailureEventArgs* Create(int serialId, std::string_view uiFormAssetName,
                                              std::string_view uiGroupName, bool pauseCoveredUIForm,
                                              std::string_view errorMessage, const UserData& userData) {
        auto* e = ReferencePool::Acquire<OpenUIFormFailureEventArgs>();
        e->serialId = serialId;
        e->uiFormAssetName = uiFormAssetName;
        e->uiGroupName = uiGroupName;
        e->pauseCoveredUIForm = pauseCoveredUIForm;
        e->errorMessage = errorMessage;
        e->userData = userData;
        return e;
    }

    void Clear() override {
        serialId = 0;
        uiFormAssetName.clear();
        uiGroupName.clear();
        pauseCoveredUIForm = false;
        errorMessage.clear();
        userData.reset();
    }
};

} // namespace fw
