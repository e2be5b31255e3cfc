#pragma once

#include "game/data/table/UpgradeTable.h"

namespace Table {

// The columns every upgrade table starts with. `Self` is the table's own row class, so that each
// table keeps its own rows.
template <class Self>
class UpgradeRow : public UpgradeTable<Self> {
public:
    // The upgrade level of this row (from 1).
    int Id() const { return id; }
    // The level's effect; what it acts on depends on the table.
    float UpgradeEffect() const { return upgradeEffect; }
    // Coins to buy the next level while at this one.
    int UpgradeCost() const { return upgradeCost; }

    // The file's columns, in file order.
    void Visit(engine::FieldVisitor& v) {
        v.Field("Id", id);
        v.Field("UpgradeEffect", upgradeEffect);
        v.Field("UpgradeCost", upgradeCost);
    }

private:
    int id = 0;
    float upgradeEffect = 0;
    int upgradeCost = 0;
};

} // namespace Table
