#pragma once

#include "game/core/System.h"
#include "platform/task/Task.h"

namespace fw {
class GameEventArgs;
}

namespace Game::Race {

// The ready screen: waits for the player's first touch, then runs the start sequence (race-start
// event, the acceleration watch, home form out, race screens in, the countdown with burning tyres
// and the start camera's shake, the follow camera, the driving components on the car, the frame
// counter) and leaves the registry. Created by the level flow after every load and restart.
class RaceStartHandleSystem final : public System<RaceStartHandleSystem> {
public:
    void OnEnable() override;
    void OnDisable() override;

    void OnPlayerTouchDown(const void* sender, fw::GameEventArgs& e);

    // The start sequence; started without waiting by the first touch. It outlives this system
    // (which removes itself at the touch), so it keeps nothing of it.
    static task::Task<> StartGame();
    // The countdown: opens the countdown form, shakes the start camera and burns the tyres while
    // it plays, then stops both and switches the camera to its follow configuration.
    static task::Task<> StartBurningTire();

private:
    friend class Game::SystemBase;
    RaceStartHandleSystem() = default;

    void Subscribe(bool on);
    bool subscribed = false;
    bool started = false;
};

} // namespace Game::Race
