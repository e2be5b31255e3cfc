/*
 * Switches between running and paused on focus changes and the back control, keeping its flag,
 * engine time and the pause panel in step. Pause and Resume do the switching, and both may be
 * called repeatedly: only the log line depends on the earlier state. The focus listener lives from
 * OnEnable to OnDisable.
 */
#include "game/ui/PauseSystem.h"

#include "game/core/Log.h"
#include "game/ui/UIUtility.h"
#include "game/ui/forms/PauseForm.h"
#include "game/ui/forms/SettingsForm.h"
#include "platform/engine/Application.h"
#include "platform/engine/Input.h"
#include "platform/engine/Time.h"

namespace Game::UI {

PauseSystem::~PauseSystem() {
    // The listener captures this, so it must not outlive the system.
    if (focusListener) engine::Application::RemoveFocusListener(focusListener);
}

void PauseSystem::OnEnable() {
    System::OnEnable();
    // Zero means no listener; the test keeps a second enable from adding another.
    if (!focusListener)
        focusListener =
            engine::Application::AddFocusListener([this](bool focused) { OnFocusChanged(focused); });
}

void PauseSystem::OnDisable() {
    System::OnDisable();
    if (focusListener) engine::Application::RemoveFocusListener(focusListener);
    focusListener = 0;
    // Whatever runs after this system must not find time stopped.
    if (paused) engine::Time::SetPaused(false);
    paused = false;
}

void PauseSystem::Pause() {
    if (!paused) Log::Info("paused");
    paused = true;
    engine::Time::SetPaused(true);
    // A form still opening counts as well, so losing focus twice in quick succession requests one
    // panel.
    if (!UIUtility::IsFormOpenedOrOpening(PauseForm::UniqueId())) UIUtility::OpenForm(PauseForm::UniqueId());
}

void PauseSystem::Resume() {
    if (paused) Log::Info("resumed");
    paused = false;
    engine::Time::SetPaused(false);
    // Settings are closed too, as they may be open when the game resumes.
    UIUtility::CloseForm(SettingsForm::UniqueId());
    UIUtility::CloseForm(PauseForm::UniqueId());
}

void PauseSystem::Quit() { engine::Application::Quit(); }

void PauseSystem::OnFocusChanged(bool focused) {
    if (!focused) {
        Pause();
        return;
    }
    // Back in front: the panel waits for the player; without one there is nothing to resume from.
    if (paused && !UIUtility::IsFormOpenedOrOpening(PauseForm::UniqueId())) Resume();
}

void PauseSystem::OnUpdate(float elapseSeconds, float realElapseSeconds) {
    System::OnUpdate(elapseSeconds, realElapseSeconds);
    if (!engine::Input::GetBackDown()) return;
    // Tested before the pause state, so that one press closes only the settings and the next one
    // resumes.
    if (UIUtility::IsFormOpened(SettingsForm::UniqueId()))
        UIUtility::CloseForm(SettingsForm::UniqueId());
    else if (paused)
        Resume();
    else
        Pause();
}

} // namespace Game::UI
