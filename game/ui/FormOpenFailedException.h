#pragma once

#include "game/core/GameLogicException.h"

namespace Game::UI {

// Ends an awaited open whose form could not be opened: its template did not load, the instance
// made no form, or its logic is not a GameUIFormLogic. The message is the reason.
class FormOpenFailedException : public GameLogicException {
public:
    using GameLogicException::GameLogicException;
};

} // namespace Game::UI
