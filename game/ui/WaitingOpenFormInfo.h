#pragma once

#include "platform/app/UserData.h"

#include <functional>

namespace Game::UI {

class GameUIFormLogic;

// An entry of the queue of OpenFormInQueue.
struct WaitingOpenFormInfo {
    int formType = -1;
    std::function<void(GameUIFormLogic*)> onOpenCallback;
    fw::UserData userData;
};

} // namespace Game::UI
