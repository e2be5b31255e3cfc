/*
 * Connects the two pause buttons to PauseSystem, which is looked up at each click, so a click
 * while there is none does nothing.
 */
#include "game/ui/forms/PauseForm.h"

#include "game/ui/PauseSystem.h"
#include "platform/engine/FieldVisitor.h"
#include "platform/ui/Button.h"

namespace Game::UI {

void PauseForm::OnInit(const fw::UserData& userData) {
    FormLogic::OnInit(userData);
    // Listeners add up: attaching them on a second init would make one click call PauseSystem
    // twice.
    if (listening) return;
    listening = true;
    if (ui::Button* resume = resumeButton.get())
        resume->onClick.AddListener([] {
            if (PauseSystem* pause = PauseSystem::Get()) pause->Resume();
        });
    if (ui::Button* quit = quitButton.get())
        quit->onClick.AddListener([] {
            if (PauseSystem* pause = PauseSystem::Get()) pause->Quit();
        });
}

void PauseForm::Visit(engine::FieldVisitor& visitor) {
    FormLogic::Visit(visitor);
    visitor.Field("resumeButton", resumeButton);
    visitor.Field("quitButton", quitButton);
}

} // namespace Game::UI
