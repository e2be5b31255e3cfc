#pragma once

#include "game/entity/GameEventBase.h"

namespace ui {
class PointerEventData;
}

namespace Game::GameEvent {

// A pointer went down on the control form's touch area. `pointerEventData` is the input system's
// record of that touch, which the publisher keeps alive until the event has been delivered.
class OnPlayerTouchDownEventArgs final : public GameEventBase<OnPlayerTouchDownEventArgs> {
public:
    ui::PointerEventData* pointerEventData = nullptr;

    static OnPlayerTouchDownEventArgs* Create(ui::PointerEventData* pointerEventData) {
        OnPlayerTouchDownEventArgs* e = Acquire();
        e->pointerEventData = pointerEventData;
        return e;
    }

    void Clear() override { pointerEventData = nullptr; }
};

} // namespace Game::GameEvent
