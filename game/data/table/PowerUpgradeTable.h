#pragma once

#include "game/data/table/UpgradeRow.h"

namespace Table {

// A row of the power table ("Table/PowerUpgrade.bytes"). UpgradeEffect is the fractional bonus on
// the car's base speed (0.1 = +10 %).
class PowerUpgradeTable final : public UpgradeRow<PowerUpgradeTable> {
public:
    static constexpr const char* kTableName = "PowerUpgrade";

    // Factor on the gauge pointer's speed (variant A only).
    float PointerSpeedMultiplier() const { return pointerSpeedMultiplier; }
    // Factor on the top speed reachable with NO2 on slopes and in water (variant A only).
    float NO2MaxSpeedMultiplier() const { return no2MaxSpeedMultiplier; }

    void Visit(engine::FieldVisitor& v) {
        UpgradeRow::Visit(v);
        v.Field("PointerSpeedMultiplier", pointerSpeedMultiplier);
        v.Field("NO2MaxSpeedMultiplier", no2MaxSpeedMultiplier);
    }

private:
    float pointerSpeedMultiplier = 1;
    float no2MaxSpeedMultiplier = 1;
};

} // namespace Table
