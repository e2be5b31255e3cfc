#include "game/core/DebugConsoleSystem.h"

#include "platform/engine/Application.h"
#include "platform/sdk/DebugConsole.h"

#include <utility>

namespace Game::GameSystem {

void DebugConsoleSystem::SetClearSaveData(std::function<void()> action) { clearSaveData = std::move(action); }

void DebugConsoleSystem::OnEnable() {
    SystemBase::OnEnable();
    // The action holds no pointer to this system: it may run after the system is gone.
    sdk::DebugConsole::Register(ClearSaveActionName, &DebugConsoleSystem::ClearSaveAndQuit);
}

void DebugConsoleSystem::ClearSaveAndQuit() {
    if (clearSaveData) clearSaveData();
    engine::Application::Quit();
}

} // namespace Game::GameSystem
