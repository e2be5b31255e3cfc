#pragma once

#include "platform/app/GameEventArgs.h"
#include "platform/app/ReferencePool.h"
#include "platform/app/UIFormEventIds.h"
#include "platform/app/UserData.h"
#include "platform/engine/Ref.h"

namespace fw {

class UIForm;

// A form opened: the form object (its logic is `uiForm->Logic()`), how long its template took to
// load in real seconds (0 for a reused instance), and the opener's user data.
class OpenUIFormSuccessEventArgs final : public GameEventArgs {
public:
    static constexpr int EventId = UIFormEventIds::OpenUIFormSuccess;
    int Id() const override { return EventId; }

    engine::Ref<UIForm> uiForm;
    float duration = 0.0f;
    UserData userData;

    static OpenUIFormSuccessEventArgs* Create(UIForm* uiForm, float duration, const UserData& userData) {
        auto* e = ReferencePool::Acquire<OpenUIFormSuccessEventArgs>();
        e->uiForm = uiForm;
        e->duration = duration;
        e->userData = userData;
        return e;
    }

    void Clear() override {
        uiForm = nullptr;
        duration = 0.0f;
        userData.reset();
    }
};

} // namespace fw
