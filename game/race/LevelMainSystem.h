#pragma once

#include "game/core/System.h"

#include <string>

namespace Game::GameSystem {

// The level flow: loads the player's level and, later, the next one or the same one again.
//
// Only its entry is built so far. Enabling it calls StartLoadPlayerLevel(), which names the level
// scene to load and logs that the level flow is not part of this build; loading the scene, showing
// the car and the camera and opening the home forms are still to come.
class LevelMainSystem final : public System<LevelMainSystem> {
public:
    void OnEnable() override;

    // "Lv" + the player's current level (level 0 without a player-data system).
    static std::string PlayerLevelSceneName();
    // The first level load after the launch. Not built yet: it records and logs the scene it is to
    // load, and loads nothing.
    void StartLoadPlayerLevel();
    // The scene StartLoadPlayerLevel() was asked for; empty before.
    const std::string& RequestedLevelScene() const { return requestedLevelScene; }

private:
    friend class Game::SystemBase;
    LevelMainSystem() = default;

    std::string requestedLevelScene;
};

} // namespace Game::GameSystem
