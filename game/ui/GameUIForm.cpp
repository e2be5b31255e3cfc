#include "game/ui/GameUIForm.h"

namespace Game::UI {

void GameUIForm::OnOpen(const fw::UserData& /*userData*/) {}

} // namespace Game::UI
