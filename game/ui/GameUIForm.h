#pragma once

#include "platform/app/UIForm.h"

namespace Game::UI {

// The game's form object. The framework's open call does not reach the form's logic: UISystem runs
// the logic's open step itself once the form is registered as open (GameUIFormLogic::OnCustomOpen),
// so that code in an open step can already find its form.
class GameUIForm final : public fw::UIForm {
public:
    GameUIForm() = default;
    GameUIForm(const GameUIForm& other) : fw::UIForm(other) {}

    void OnOpen(const fw::UserData& userData) override;
};

} // namespace Game::UI
