#pragma once

#include "game/core/System.h"

namespace Game::GameSystem {

// The last system of the start-up: enabling it reports the launch and creates LevelMainSystem,
// which takes over with the player's level.
class GameStartSystem final : public System<GameStartSystem> {
public:
    void OnEnable() override;

private:
    friend class Game::SystemBase;
    GameStartSystem() = default;
};

} // namespace Game::GameSystem
