#pragma once

#include "game/data/table/UpgradeRow.h"

namespace Table {

// A row of the gold table ("Table/GoldUpgrade.bytes"). UpgradeEffect is carried in the file; the reward uses
// the gold level's number alone.
class GoldUpgradeTable final : public UpgradeRow<GoldUpgradeTable> {
public:
    static constexpr const char* kTableName = "GoldUpgrade";
};

} // namespace Table
