#pragma once

#include "game/entity/GameEventBase.h"

namespace ui {
class PointerEventData;
}

namespace Game::GameEvent {

// A pointer went up on the control form's touch area (see OnPlayerTouchDownEventArgs).
class OnPlayerTouchUpEventArgs final : public GameEventBase<OnPlayerTouchUpEventArgs> {
public:
    ui::PointerEventData* pointerEventData = nullptr;

    static OnPlayerTouchUpEventArgs* Create(ui::PointerEventData* pointerEventData) {
        OnPlayerTouchUpEventArgs* e = Acquire();
        e->pointerEventData = pointerEventData;
        return e;
    }

    void Clear() override { pointerEventData = nullptr; }
};

} // namespace Game::GameEvent
