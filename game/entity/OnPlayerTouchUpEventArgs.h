#pragma once

#include "game/entity/GameEventBase.h"

namespace engine {
class PointerEventData;
}

namespace Game::GameEvent {

// A pointer went up on the control form's touch area (see OnPlayerTouchDownEventArgs).
class OnPlayerTouchUpEventArgs final : public GameEventBase<OnPlayerTouchUpEventArgs> {
public:
    engine::PointerEventData* pointerEventData = nullptr;

    static OnPlayerTouchUpEventArgs* Create(engine::PointerEventData* pointerEventData) {
        OnPlayerTouchUpEventArgs* e = Acquire();
        e->pointerEventData = pointerEventData;
        return e;
    }

    void Clear() override { pointerEventData = nullptr; }
};

} // namespace Game::GameEvent
