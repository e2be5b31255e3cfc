#pragma once

#include "game/car/CarPlayerContext.h"

#include <functional>

namespace Game::Report {

// The car's view of the game: the player's record (GameDataSystem), the Power and Boost tables,
// the variant logic (GameVariantSystem) and the analytics (ReportEventSystem), read at the moment
// of each call. Install it with Car::CarPlayerContext::Install while a race runs.
//
// Without the player's record the car gets no upgrades and level 1; without the reporting system
// nothing is reported. A missing table row for the player's level throws (the table names it), so
// the component attach that asked fails. Every car counts as the player's (one car per level). The
// level camera comes from the layer that owns it (SetLevelCameraSource); without a source there is
// none to face.
class GameCarPlayerContext final : public Car::ICarPlayerContext {
public:
    bool IsPlayerCar(const Car::CarEntity& car) const override;
    int CurrentLevel() const override;
    bool IsFirstRace() const override;
    bool IsVariantLogicA() const override;
    float PowerPointerSpeedMultiplier() const override;
    float PowerUpgradeEffect() const override;
    float BoostUpgradeEffect() const override;
    void ReportShift(int level, Car::ShiftType shiftType) override;
    void ReportNo2(std::string_view result, float fillFraction) override;
    engine::Transform* LevelCameraTransform() const override;
    // The settings store's offset; 0 without one.
    float ShiftTimingOffsetSeconds() const override;

    // Where LevelCameraTransform() looks (the race flow hands in the level camera rig's); empty
    // answers null.
    void SetLevelCameraSource(std::function<engine::Transform*()> source) {
        levelCameraSource = std::move(source);
    }

private:
    std::function<engine::Transform*()> levelCameraSource;
};

} // namespace Game::Report
