#pragma once

#include "game/core/System.h"

#include <functional>

namespace Game::GameSystem {

// Adds the game's action "清空存档" (clear the save) to the debug console: it clears the player's
// save data, then quits the application.
class DebugConsoleSystem final : public System<DebugConsoleSystem> {
public:
    static constexpr const char* ClearSaveActionName = "清空存档";

    // How the action clears the save. The player-data system installs it (calling its
    // ClearSaveData() when it is registered); until then the action only quits.
    static void SetClearSaveData(std::function<void()> clearSaveData);

    void OnEnable() override;

private:
    friend class Game::SystemBase;
    DebugConsoleSystem() = default;

    // What the console runs: clear the save when someone can, then quit.
    static void ClearSaveAndQuit();

    static inline std::function<void()> clearSaveData;
};

} // namespace Game::GameSystem
