#pragma once

#include "game/ui/FormLogic.h"
#include "game/ui/UiDepth.h"
#include "platform/engine/Ref.h"

namespace ui {
class Text;
}

namespace Game::UI {

// A plain screen that shows the player's coin count.
class CommonForm final : public FormLogic<CommonForm> {
public:
    static constexpr int FormDepth = UiDepth::Common;

    engine::Ref<ui::Text> coinsShow;

    // After the base open step: the player's coin count (GameDataSystem), as a plain number.
    void OnOpen(const fw::UserData& userData) override;
    void Visit(engine::FieldVisitor& visitor) override;
};

} // namespace Game::UI
