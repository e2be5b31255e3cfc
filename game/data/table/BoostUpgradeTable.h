#pragma once

#include "game/data/table/UpgradeRow.h"

namespace Table {

// A row of the boost table ("Table/BoostUpgrade.bytes"). UpgradeEffect is the fractional bonus on the NO2
// capacity (0.1 = +10 %).
class BoostUpgradeTable final : public UpgradeRow<BoostUpgradeTable> {
public:
    static constexpr const char* kTableName = "BoostUpgrade";
};

} // namespace Table
