#pragma once

#include "game/core/System.h"
#include "platform/task/Task.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace Game::GameSystem {

// The life of a level: loads the level scene the player is on, shows the car and the level camera,
// creates the race start (and, on a first race, the tutorial), opens the home, control and coin
// forms and reports the loading time; after a race it either goes on to the next level (the old
// scene is unloaded first) or restarts the same level without reloading its scene.
//
// A load that fails (a missing or broken level scene, car or form) does not leave the player in
// front of the loading screen: the reason is logged and shown on a panel with a Retry button,
// which clears what was half built and loads the player's level again.
//
// While registered it installs the race's hooks into the layers below it: the car's view of the
// player's record, variant and analytics (Report::GameCarPlayerContext), the gauge's and the NO2
// bar's view of the player car, and the skip button's action.
class LevelMainSystem final : public System<LevelMainSystem> {
public:
    enum class LoadStatus { Idle, Loading, Loaded, Failed };

    void OnEnable() override;
    void OnDisable() override;

    // "Lv" + the player's current level in plain decimal (level 0 without a player-data system).
    static std::string PlayerLevelSceneName();

    // After a race when the player goes on (the evaluation has advanced the player's level first):
    // starts LoadAsync(false) without waiting for it.
    void LoadNext();
    // After a race when the player replays, and the skip button during the acceleration stage:
    // fade to black, clear the race, reload the level in place; not awaited.
    void RestartCurrentLevel();
    // The routines behind them; callers never await them.
    task::Task<> LoadAsync(bool isFirstLoad);
    task::Task<> RestartAsync();
    // The race clean-up: removes the car, camera and race-stage systems that are registered, then
    // closes the evaluation, coin and control forms.
    void RemoveSystemsWhenRaceComplete();

    // The short name of the loaded (or loading) level scene, "Lv1"; empty before the first load.
    const std::string& CurrentLevelName() const { return currentLevelName; }
    LoadStatus Status() const { return status; }
    // Why the last load failed (empty otherwise).
    const std::string& FailureMessage() const { return failureMessage; }
    // The last load or restart's duration as reported, whole milliseconds of real time.
    std::int64_t LastLoadingMilliseconds() const { return lastLoadingMilliseconds; }
    // The Retry button of the failure panel: clears what the failed load built and loads the
    // player's level again.
    void RetryAfterFailure();

private:
    friend class Game::SystemBase;
    LevelMainSystem() = default;

    // Runs a load or restart to its end; a failure goes to Failed() instead of the unobserved
    // handler, so the player sees it.
    task::Task<> Guarded(task::Task<> routine, const char* what);
    task::Task<> LoadLevelAsync(bool isFirstLoad);
    task::Task<> RestartLevelAsync();
    task::Task<> ReloadRoutine();
    // Creates the level camera system, shows its rig and points it at the player car.
    static task::Task<> LoadCameraAsync(bool isFirst);
    // Awaits the opening of each form, one after the other.
    static task::Task<> OpenInTurn(std::array<int, 3> formTypes);
    // The last steps of a load or restart: the ready components, and the loading time's report.
    void ReadyForTheRace(std::int64_t loadingMilliseconds);
    task::Task<> RetryAsync();
    task::Task<> ClearAndLoadAsync();
    void Failed(const std::string& what, const std::string& reason);
    void InstallRaceHooks();
    void RemoveRaceHooks();

    std::string currentLevelName;
    LoadStatus status = LoadStatus::Idle;
    std::string failureMessage;
    std::int64_t lastLoadingMilliseconds = 0;
    // Cleared when the system goes: a routine still running then stops instead of touching it.
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

} // namespace Game::GameSystem
