#pragma once

#include "game/core/System.h"
#include "platform/task/Task.h"

#include <memory>

namespace fw {
class GameEventArgs;
}
namespace Game::Car {
class CarEntity;
}

namespace Game::Race {

// The coasting stage, from the acceleration end to the evaluation: rebuilds the car for coasting
// by level type, tells the camera, offers (after the first race) a slow-motion moment with the hold
// prompt, and opens the NO2 screen. Lives until the level flow's race clean-up; the slow motion
// ends with the player's first NO2 change or after 3 real seconds, and in any case when the stage
// goes.
class RaceDecelerationStageSystem final : public System<RaceDecelerationStageSystem> {
public:
    // Time scale of the slow-motion moment.
    static constexpr float SlowMotionTimeScale = 0.2f;
    // How long the hold prompt stays and the slow motion lasts at most, milliseconds of real time.
    static constexpr int HoldPromptMilliseconds = 3000;

    void OnEnable() override;
    void OnDisable() override;

    // Rebuilds the car for coasting, by the current level's type: the NO2 consumer, the camera
    // target's water rule and the water components on a water level, then (the shift effects gone)
    // the rest check. The one place where coasting components are added: track features by level
    // type in the switch, collision handlers (dents, dropped parts) after the rest check.
    static void AddCoastingComponents(Car::CarEntity& car);

    // The slow-motion prompt: the hold form opens, the time scale drops until NO2 was used (or the
    // wait ran out), and the form closes 3 real seconds after it was asked for.
    task::Task<> HoldAsync();
    // After 3 real seconds counts as if NO2 had been used.
    task::Task<> WaitSeconds();
    void OnPlayerUseNO2(const void* sender, fw::GameEventArgs& e);

    bool IsUsedNO2() const { return state->isUsedNO2; }

private:
    friend class Game::SystemBase;
    RaceDecelerationStageSystem() = default;

    // Shared with the routines, which may outlive the system.
    struct State {
        bool alive = true;
        bool isUsedNO2 = false;
    };
    // Closes the hold form 3 real seconds after it was asked for.
    static task::Task<> closeFormAsync();

    std::shared_ptr<State> state = std::make_shared<State>();
    bool subscribed = false;
};

} // namespace Game::Race
