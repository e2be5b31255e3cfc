#pragma once

#include "game/car/ShiftType.h"

#include <string_view>

namespace engine {
class Transform;
}

namespace Game::Car {

class CarEntity;

// What the car's components need from the layers above the car (the player's record, the upgrade
// tables, the variant and the analytics) without depending on them: game/car comes before
// game/data, game/variant and game/report. The race flow installs an implementation that reads
// them; with none installed the neutral one below answers (no upgrades, the default variant, every
// car is the player's, nothing reported), which is what tools and most tests want.
//
// The upgrade queries throw (std::runtime_error naming the table and level) when the player's level
// has no row: the attach that asked stops there.
class ICarPlayerContext {
public:
    virtual ~ICarPlayerContext() = default;
    // Only the player's car judges shifts into events, NO2 fills and cooldowns.
    virtual bool IsPlayerCar(const CarEntity& car) const = 0;
    // The player's current level, as reported with every shift.
    virtual int CurrentLevel() const = 0;
    // The player's first race (the tutorial): the 3D pointer then leaves the time scale alone.
    virtual bool IsFirstRace() const = 0;
    // The current variant logic is A (the 2D gauge; otherwise the 3D needle).
    virtual bool IsVariantLogicA() const = 0;
    // The Power row's PointerSpeedMultiplier for the player's power level.
    virtual float PowerPointerSpeedMultiplier() const = 0;
    // The Power / Boost row's UpgradeEffect for the player's level (a fraction: 0.1 is +10 %).
    virtual float PowerUpgradeEffect() const = 0;
    virtual float BoostUpgradeEffect() const = 0;
    // Analytics: one judged press, and one NO2 state change ("Press" / "Release", with the store's
    // fill fraction before the frame's consumption).
    virtual void ReportShift(int level, ShiftType shiftType) = 0;
    virtual void ReportNo2(std::string_view result, float fillFraction) = 0;
    // The level camera entity's transform, which the 3D pointer turns to face; null without one.
    virtual engine::Transform* LevelCameraTransform() const = 0;
    // s: the player's shift-timing offset; a press is judged where the pointer stood this long
    // before the game saw it (touch latency). 0 unless the player set one.
    virtual float ShiftTimingOffsetSeconds() const { return 0.0f; }
};

class CarPlayerContext {
public:
    // The installed context, or the neutral one. Never null.
    static ICarPlayerContext& Get();
    // Not owned; null puts the neutral one back. The installer removes it before it goes away.
    static void Install(ICarPlayerContext* context);
};

} // namespace Game::Car
