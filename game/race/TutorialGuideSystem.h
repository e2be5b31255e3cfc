#pragma once

#include "game/core/System.h"

namespace fw {
class GameEventArgs;
}

namespace Game::Race {

// The guided first race. The level flow creates it (with the guide form open) when a level loads
// while the player has not finished a first race. It only reacts to game events:
//   race start             -> the shift blocker overlay;
//   pointer enters Perfect -> time frozen, the first-shift hint (the first time only);
//   the player shifts      -> hint off, time runs again;
//   deceleration begins    -> time frozen, the NO2 hint (only while it is still registered);
//   NO2 amount changes     -> hint off, time runs, the first race is over and it removes itself.
// Since every judged shift refills NO2, the first shift normally ends the guide.
class TutorialGuideSystem final : public System<TutorialGuideSystem> {
public:
    void OnEnable() override;
    void OnDisable() override;

    void OnDecelerationStageEnable(const void* sender, fw::GameEventArgs& e);
    void OnEnterPerfectShiftArea(const void* sender, fw::GameEventArgs& e);
    void OnPlayerShift(const void* sender, fw::GameEventArgs& e);
    void OnNO2AmountChange(const void* sender, fw::GameEventArgs& e);
    void OnRaceStart(const void* sender, fw::GameEventArgs& e);

    // The first-shift step has not happened yet.
    bool IsFirstShift() const { return isFirstShift; }
    // The NO2 step has not been reported as finished yet.
    bool IsFirstUseNo2() const { return isFirstUseNo2; }

private:
    friend class Game::SystemBase;
    TutorialGuideSystem() = default;

    void Subscribe(bool on);

    bool isFirstShift = true;
    bool isFirstUseNo2 = true;
    bool subscribed = false;
};

} // namespace Game::Race
