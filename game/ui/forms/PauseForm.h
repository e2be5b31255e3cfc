#pragma once

#include "game/ui/FormLogic.h"
#include "game/ui/UiDepth.h"
#include "platform/engine/Ref.h"

namespace ui {
class Button;
}

namespace Game::UI {

// The pause panel over everything but the black mask: resume and quit. PauseSystem opens and
// closes it; its buttons call PauseSystem.
class PauseForm final : public FormLogic<PauseForm> {
public:
    static constexpr int FormDepth = UiDepth::Highest;

    engine::Ref<ui::Button> resumeButton;
    engine::Ref<ui::Button> quitButton;

    PauseForm() = default;
    PauseForm(const PauseForm& other)
        : FormLogic(other), resumeButton(other.resumeButton), quitButton(other.quitButton) {}

    void OnInit(const fw::UserData& userData) override;
    void Visit(engine::FieldVisitor& visitor) override;

private:
    bool listening = false;
};

} // namespace Game::UI
