#pragma once

#include "game/entity/GameEventBase.h"

namespace Game::GameEvent {

// A form was closed: its form type (the form class's ID).
class OnFormClosedEventArgs final : public GameEventBase<OnFormClosedEventArgs> {
public:
    int closedFormType = 0;

    static OnFormClosedEventArgs* Create(int closedFormType) {
        OnFormClosedEventArgs* e = Acquire();
        e->closedFormType = closedFormType;
        return e;
    }

    void Clear() override { closedFormType = 0; }
};

} // namespace Game::GameEvent
