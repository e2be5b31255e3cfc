// The content we ship: the upgrade tables and the setting assets load through the asset database
// and hold a fair progression.

#include "game/data/DataAssetTypes.h"
#include "game/data/setting/GameSetting.h"
#include "game/data/setting/QualitySetting.h"
#include "game/data/setting/ReportSetting.h"
#include "game/data/table/BoostUpgradeTable.h"
#include "game/data/table/GoldUpgradeTable.h"
#include "game/data/table/PowerUpgradeTable.h"
#include "game/data/table/UpgradeTables.h"
#include "platform/asset/AssetDatabase.h"

#include <gtest/gtest.h>

namespace {

class ShippedContentTest : public ::testing::Test {
protected:
    // The loads below name asset types such as BinaryAsset, so the types are registered before
    // each test body runs.
    void SetUp() override { Game::Data::RegisterAssetTypes(); }
    void TearDown() override {
        // Loaded assets and table rows are static state that outlives the fixture, so they are
        // dropped here to keep one test's content out of the next.
        asset::AssetDatabase::UnloadAll();
        Table::PowerUpgradeTable::Clear();
        Table::BoostUpgradeTable::Clear();
        Table::GoldUpgradeTable::Clear();
    }

    static void LoadTable(std::string_view name) {
        const auto table = asset::AssetDatabase::Load<const asset::BinaryAsset>("Assets/Game/Table/" +
                                                                                std::string(name) + ".bytes");
        ASSERT_TRUE(table) << name;
        // The parser takes unsigned bytes, so the asset's buffer is viewed through a cast and not
        // copied; table must stay alive until Parse returns.
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(table->bytes.data());
        ASSERT_TRUE(Table::UpgradeTables::Parse(name, {bytes, table->bytes.size()}));
        // An empty string means the ids run 1, 2, 3, ... without gaps, which lets the progression
        // checks treat neighbouring rows as neighbouring levels.
        EXPECT_EQ(Table::UpgradeTables::IdRunError(name), "");
    }
};

// Costs rise level by level, effects never fall, and level 1 gives nothing yet.
template <class Row>
void ExpectFairProgression() {
    const auto& rows = Row::values;
    // Also a guard: front() and back() below need at least one row.
    ASSERT_GE(rows.size(), 50u) << Row::kTableName;
    EXPECT_EQ(rows.front().UpgradeEffect(), 0.0f) << Row::kTableName;
    for (std::size_t i = 1; i < rows.size(); ++i) {
        // The message counts rows from 1, so index 1 is reported as row 2, which is also its id in
        // a table without gaps.
        EXPECT_GT(rows[i].UpgradeCost(), rows[i - 1].UpgradeCost()) << Row::kTableName << " row " << i + 1;
        // Effects may stay level while costs may not. Gold needs this: its effect is the id
        // divided by 10 in whole numbers, 0 for levels 1 to 9 and 1 for levels 10 to 19.
        EXPECT_GE(rows[i].UpgradeEffect(), rows[i - 1].UpgradeEffect())
            << Row::kTableName << " row " << i + 1;
    }
    // The loop would accept a table whose effect never changes, so the last row must beat the
    // first.
    EXPECT_GT(rows.back().UpgradeEffect(), rows.front().UpgradeEffect()) << Row::kTableName;
}

TEST_F(ShippedContentTest, TheUpgradeTablesRiseFairlyOverAtLeastFiftyLevels) {
    // All tables are loaded before any is checked, since the checks read the static rows and not
    // the files.
    for (std::string_view name : Table::UpgradeTables::Names)
        LoadTable(name);
    ExpectFairProgression<Table::PowerUpgradeTable>();
    ExpectFairProgression<Table::BoostUpgradeTable>();
    ExpectFairProgression<Table::GoldUpgradeTable>();
    // The variant-A multipliers start at 1 and never fall.
    const auto& power = Table::PowerUpgradeTable::values;
    // An exact comparison works here because 1.0 has an exact float form.
    EXPECT_EQ(power.front().PointerSpeedMultiplier(), 1.0f);
    EXPECT_EQ(power.front().NO2MaxSpeedMultiplier(), 1.0f);
    for (std::size_t i = 1; i < power.size(); ++i) {
        EXPECT_GE(power[i].PointerSpeedMultiplier(), power[i - 1].PointerSpeedMultiplier());
        EXPECT_GE(power[i].NO2MaxSpeedMultiplier(), power[i - 1].NO2MaxSpeedMultiplier());
    }
    // Gold multiplies the reward by 1 + floor(level / 10); its recorded effect is that added multiple.
    for (const auto& row : Table::GoldUpgradeTable::values)
        EXPECT_EQ(row.UpgradeEffect(), static_cast<float>(row.Id() / 10)) << row.Id();
}

TEST_F(ShippedContentTest, TheSettingAssetsLoadWithTheirShippedValues) {
    const auto game =
        asset::AssetDatabase::Load<const Game::GameSetting>("Assets/Game/Setting/GameSetting.asset");
    ASSERT_TRUE(game);
    EXPECT_GE(game->LevelsCount(), 0);
    const auto report = asset::AssetDatabase::Load<const Game::Report::ReportSetting>(
        "Assets/Game/Setting/ReportSetting.asset");
    ASSERT_TRUE(report);
    const auto quality = asset::AssetDatabase::Load<const Game::Quality::QualitySetting>(
        "Assets/Game/Setting/QualitySetting.asset");
    ASSERT_TRUE(quality);
    // The indexes 0 and 2 below rely on this size, so a wrong count ends the test first.
    ASSERT_EQ(quality->configs.size(), 3u);
    EXPECT_EQ(quality->configs[0].TargetFrameRate(), 45);
    EXPECT_EQ(quality->configs[2].Resolution(), 480);
    EXPECT_FALSE(quality->configs[2].EnableShadow());
    EXPECT_EQ(quality->qualityDegradeCheckTimeThreshold, 8.0f);
}

} // namespace
