#include "game/ui/forms/CommonForm.h"

#include "game/data/GameDataSystem.h"
#include "platform/engine/FieldVisitor.h"
#include "platform/ui/Text.h"

#include <string>

namespace Game::UI {

void CommonForm::OnOpen(const fw::UserData& userData) {
    FormLogic::OnOpen(userData);
    ui::Text* text = coinsShow.get();
    const auto* data = GameSystem::GameDataSystem::Get();
    // Without the player data store there is no count to show; the text keeps what it had.
    if (text && data) text->SetText(std::to_string(data->CoinNum()));
}

void CommonForm::Visit(engine::FieldVisitor& visitor) {
    FormLogic::Visit(visitor);
    visitor.Field("coinsShow", coinsShow);
}

} // namespace Game::UI
