#include "game/data/table/UpgradeTables.h"

#include "game/core/ResourceUtility.h"
#include "game/data/table/BoostUpgradeTable.h"
#include "game/data/table/GoldUpgradeTable.h"
#include "game/data/table/PowerUpgradeTable.h"

#include <stdexcept>
#include <string>

namespace Table {

bool UpgradeTables::Parse(std::string_view name, std::span<const std::uint8_t> bytes) {
    if (name == PowerUpgradeTable::kTableName)
        PowerUpgradeTable::Parse(bytes);
    else if (name == BoostUpgradeTable::kTableName)
        BoostUpgradeTable::Parse(bytes);
    else if (name == GoldUpgradeTable::kTableName)
        GoldUpgradeTable::Parse(bytes);
    else
        return false;
    return true;
}

std::string UpgradeTables::IdRunError(std::string_view name) {
    if (name == PowerUpgradeTable::kTableName) return PowerUpgradeTable::IdRunError();
    if (name == BoostUpgradeTable::kTableName) return BoostUpgradeTable::IdRunError();
    if (name == GoldUpgradeTable::kTableName) return GoldUpgradeTable::IdRunError();
    return "no upgrade table is called " + std::string(name);
}

task::Task<void> UpgradeTables::LoadAsync() {
    for (std::string_view name : Names) {
        const std::string relative = "Table/" + std::string(name) + ".bytes";
        auto table = co_await Game::ResourceUtility::LoadAssetAsync<const asset::BinaryAsset>(relative, true);
        if (!table) throw std::runtime_error(relative + ": the table did not load");
        try {
            const auto* data = reinterpret_cast<const std::uint8_t*>(table->bytes.data());
            Parse(name, std::span<const std::uint8_t>(data, table->bytes.size()));
        } catch (const std::exception& e) {
            Game::ResourceUtility::UnLoadAsset(table);
            throw std::runtime_error(relative + ": " + e.what());
        }
        Game::ResourceUtility::UnLoadAsset(table);
    }
}

} // namespace Table
