#pragma once

#include "game/entity/GameEventBase.h"
#include "platform/engine/Ref.h"

namespace fw {
class UIFormLogic;
}

namespace Game::GameEvent {

// A form finished opening: its logic and its form type (the form class's ID).
class OnFormOpenedEventArgs final : public GameEventBase<OnFormOpenedEventArgs> {
public:
    engine::Ref<fw::UIFormLogic> openedForm;
    int openedFormType = 0;

    static OnFormOpenedEventArgs* Create(const engine::Ref<fw::UIFormLogic>& openedForm, int openedFormType) {
        OnFormOpenedEventArgs* e = Acquire();
        e->openedForm = openedForm;
        e->openedFormType = openedFormType;
        return e;
    }

    void Clear() override {
        openedForm = nullptr;
        openedFormType = 0;
    }
};

} // namespace Game::GameEvent
