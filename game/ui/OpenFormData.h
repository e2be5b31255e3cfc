#pragma once

#include "platform/app/IReference.h"
#include "platform/app/UserData.h"

#include <functional>
#include <string>

namespace Game::UI {

class GameUIFormLogic;

// One open request as it travels through the framework's UI manager as its user data. Taken from
// and returned to the reference pool.
class OpenFormData final : public fw::IReference {
public:
    // The caller's user data, handed to the form's open step.
    fw::UserData openUserData;
    int formType = -1;
    // Called with the opened form after its open step; may be empty.
    std::function<void(GameUIFormLogic*)> onComplete;
    // Called with the reason when the open failed (the template did not load, the instance made
    // no form, or its logic is not a GameUIFormLogic); may be empty.
    std::function<void(const std::string& errorMessage)> onFailure;

    void Clear() override {
        formType = -1;
        openUserData.reset();
        onComplete = nullptr;
        onFailure = nullptr;
    }
};

} // namespace Game::UI
