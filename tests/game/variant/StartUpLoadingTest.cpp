// Start-up's loads of player data content through the framework's resource component: the variant
// setting and the variant's asset list, the three settings (through the variant's overrides) and
// the upgrade tables.

#include "game/core/AssetPathUtility.h"
#include "game/data/DataAssetTypes.h"
#include "game/data/GameDataSystem.h"
#include "game/data/setting/GameSetting.h"
#include "game/data/setting/QualitySetting.h"
#include "game/data/setting/ReportSetting.h"
#include "game/data/setting/SettingUtility.h"
#include "game/data/table/BoostUpgradeTable.h"
#include "game/data/table/GoldUpgradeTable.h"
#include "game/data/table/PowerUpgradeTable.h"
#include "game/data/table/UpgradeTables.h"
#include "game/variant/GameVariantSystem.h"
#include "tests/game/core/LaunchFixture.h"
#include "tests/game/data/TableBytes.h"

#include <stdexcept>

using Game::SettingUtility;
using Game::SystemBase;
using Game::GameSystem::GameDataSystem;
using Game::GameVariant::GameVariantLogic;
using Game::GameVariant::GameVariantSystem;

namespace {

// Runs real loads against asset files written to the test's folder. A test prepares the save and
// the files, starts a load, runs the loop through Finish and then looks at the task and at the
// static settings or tables the load filled.
class StartUpLoadingTest : public GameTest::LaunchFixture {
protected:
    void SetUp() override {
        LaunchFixture::SetUp();
        // The asset files name their class in a "type" field, so both groups of types are
        // registered before a test starts a load.
        Game::Data::RegisterAssetTypes();
        Game::GameVariant::RegisterAssetTypes();
        data =
            SystemBase::Create<GameDataSystem>((root / "save.dat").string(), std::vector<std::uint8_t>{'k'});
        // Version 4 equals what the tests store in the save, so the saved name is recalled and no
        // draw decides the outcome. Logic 1 is read as GameVariantLogic::A.
        Write("Assets/Game/Variants/GameVariantSetting.asset", R"({"type": "GameVariantSetting", "fields": {
            "variantVersion": 4, "defaultVariantWeight": 100,
            "variantConfigs": [{"name": "LogicA", "folder": "LogicA", "logic": 1, "weight": 100}]}})");
        // The common copy says 9 levels and the variant's copy, written by its own test, says 3,
        // so the value tells which file was read.
        Write("Assets/Game/Setting/GameSetting.asset",
              R"({"type": "GameSetting", "fields": {"levelsCount": 9}})");
        Write("Assets/Game/Setting/ReportSetting.asset",
              R"({"type": "ReportSetting", "fields": {"attributionDevKeyAndroid": "k1"}})");
        Write("Assets/Game/Setting/QualitySetting.asset", R"({"type": "QualitySetting", "fields": {}})");
    }
    // Settings and tables are kept in static members that outlive the test. Without this clean-up
    // the next test could pass on content it never loaded.
    void TearDown() override {
        SettingUtility::SetGameSetting(nullptr);
        SettingUtility::SetReportSetting(nullptr);
        SettingUtility::SetQualitySetting(nullptr);
        Table::PowerUpgradeTable::Clear();
        Table::BoostUpgradeTable::Clear();
        Table::GoldUpgradeTable::Clear();
        LaunchFixture::TearDown();
    }
    template <class T>
    void Finish(task::Task<T>& t) {
        // The task advances only while the loop runs, so waiting here without running it would not
        // finish. The limit of 30 keeps a stuck load from hanging the test.
        RunUntil([&] { return t.IsCompleted(); }, 30);
        // A failing ASSERT leaves only this helper, not the calling test, which is why callers
        // check the task's state again.
        ASSERT_TRUE(t.IsCompleted());
    }
    // Needs a task that holds an exception, since rethrowing a null one is undefined. Text
    // streamed into an assertion is evaluated only when that assertion fails, so successful tasks
    // do not get here.
    static std::string Error(const task::Task<void>& t) {
        try {
            std::rethrow_exception(t.Exception());
        } catch (const std::exception& e) {
            return e.what();
        }
    }
    void WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
        // Building the string from iterators keeps zero bytes inside the table data; a conversion
        // from a C string would stop at the first one.
        Write(path, std::string(bytes.begin(), bytes.end()));
    }

    GameDataSystem* data = nullptr;
};

TEST_F(StartUpLoadingTest, AVariantPlayerGetsTheVariantsLogicAndItsOwnCopiesOfAssets) {
    data->VariantVersion(4);
    data->VariantName("LogicA");
    // The list names GameSetting alone, so that path moves to the variant's folder while
    // ReportSetting keeps the common one.
    Write("Assets/Game/Variants/LogicA/VariantAssetData.asset", R"({"type": "VariantAssetData", "fields": {
        "rootFolderName": "LogicA", "variantAssetPaths": ["Setting/GameSetting.asset"]}})");
    Write("Assets/Game/Variants/LogicA/Setting/GameSetting.asset",
          R"({"type": "GameSetting", "fields": {"levelsCount": 3}})");
    // This has to finish before the settings load: start-up puts the path resolver in place, and
    // without it the common GameSetting with 9 levels would be read.
    auto startUp = GameVariantSystem::StartUpAsync();
    Finish(startUp);
    ASSERT_TRUE(startUp.IsCompletedSuccessfully()) << Error(startUp);
    EXPECT_EQ(GameVariantSystem::CurrentLogic(), GameVariantLogic::A);
    EXPECT_EQ(Game::AssetPathUtility::GetCommonAssetPath("Setting/GameSetting.asset"),
              "Assets/Game/Variants/LogicA/Setting/GameSetting.asset");
    EXPECT_EQ(Game::AssetPathUtility::GetCommonAssetPath("Setting/ReportSetting.asset"),
              "Assets/Game/Setting/ReportSetting.asset");

    auto settings = SettingUtility::LoadSettingsAsync();
    Finish(settings);
    ASSERT_TRUE(SettingUtility::GameSetting());
    EXPECT_EQ(SettingUtility::GameSetting()->LevelsCount(), 3) << "the variant's copy";
    ASSERT_TRUE(SettingUtility::ReportSetting());
    EXPECT_EQ(SettingUtility::ReportSetting()->AttributionDevKeyAndroid(), "k1");
    ASSERT_TRUE(SettingUtility::QualitySetting());
    // The QualitySetting file has no fields, so these three configs do not come from the file.
    EXPECT_EQ(SettingUtility::QualitySetting()->configs.size(), 3u);

    // Removed with the system, the resolver goes too.
    GameVariantSystem::Get()->RemoveSelf();
    EXPECT_EQ(Game::AssetPathUtility::VariantResolver(), nullptr);
}

TEST_F(StartUpLoadingTest, AVariantWithoutItsAssetListFailsTheStartUpWithThePath) {
    data->VariantVersion(4);
    data->VariantName("LogicA");
    // The save names LogicA, but no VariantAssetData file was written. Start-up then faults
    // instead of quietly going on with the default paths.
    auto startUp = GameVariantSystem::StartUpAsync();
    Finish(startUp);
    ASSERT_TRUE(startUp.IsFaulted());
    // The Chinese words before the path mean "unable to load".
    EXPECT_EQ(Error(startUp), "无法载入Assets/Game/Variants/LogicA/VariantAssetData.asset");
}

TEST_F(StartUpLoadingTest, ADefaultPlayerLoadsNoAssetListAndKeepsTheDefaultPaths) {
    data->VariantVersion(4);
    // No asset list is written here either. Start-up would fault as in the test above if it asked
    // for one, so its success shows that it did not.
    data->VariantName("Default");
    auto startUp = GameVariantSystem::StartUpAsync();
    Finish(startUp);
    ASSERT_TRUE(startUp.IsCompletedSuccessfully()) << Error(startUp);
    // The system is created for default players too, so callers need not tell the two kinds of
    // player apart.
    ASSERT_NE(GameVariantSystem::Get(), nullptr);
    EXPECT_EQ(GameVariantSystem::CurrentLogic(), GameVariantLogic::Default);
    EXPECT_EQ(Game::AssetPathUtility::GetSceneAssetPath("Lv0"), "Assets/Game/Scene/Lv0.scene");
}

TEST_F(StartUpLoadingTest, AMissingSettingIsLoggedAndLeavesItsPropertyEmpty) {
    // The path on disk has no "Assets/" part, unlike the asset path given to Write and the one
    // expected in the log.
    std::filesystem::remove(root / "Game/Setting/ReportSetting.asset");
    auto settings = SettingUtility::LoadSettingsAsync();
    Finish(settings);
    // The task succeeds in spite of the missing file. The empty property and the log are the signs
    // of the failure, so users of a setting must allow for null.
    EXPECT_TRUE(settings.IsCompletedSuccessfully());
    EXPECT_TRUE(SettingUtility::GameSetting());
    EXPECT_FALSE(SettingUtility::ReportSetting());
    EXPECT_TRUE(SettingUtility::QualitySetting());
    EXPECT_TRUE(Logged("Assets/Game/Setting/ReportSetting.asset"));
}

TEST_F(StartUpLoadingTest, TheTablesLoadInTurnAndABrokenOneNamesItsFile) {
    // The row counts 2, 3 and 1 all differ, so a table filled from another table's file would be
    // noticed.
    WriteBytes("Assets/Game/Table/BoostUpgrade.bytes", GameTest::ThreeColumnBytes({1, 2}));
    WriteBytes("Assets/Game/Table/PowerUpgrade.bytes", GameTest::PowerBytes({1, 2, 3}));
    WriteBytes("Assets/Game/Table/GoldUpgrade.bytes", GameTest::ThreeColumnBytes({1}));
    auto tables = Table::UpgradeTables::LoadAsync();
    Finish(tables);
    ASSERT_TRUE(tables.IsCompletedSuccessfully()) << Error(tables);
    EXPECT_EQ(Table::BoostUpgradeTable::valueDic.size(), 2u);
    EXPECT_EQ(Table::PowerUpgradeTable::valueDic.size(), 3u);
    EXPECT_EQ(Table::GoldUpgradeTable::valueDic.size(), 1u);
    EXPECT_TRUE(asset::AssetDatabase::LoadedPaths().empty()) << "each table is unloaded after parsing";

    auto bytes = GameTest::PowerBytes({1, 2});
    // Two rows take 44 bytes. Dropping the last byte leaves 43, which gives exactly the numbers in
    // the message below.
    bytes.pop_back();
    WriteBytes("Assets/Game/Table/PowerUpgrade.bytes", bytes);
    auto broken = Table::UpgradeTables::LoadAsync();
    Finish(broken);
    ASSERT_TRUE(broken.IsFaulted());
    EXPECT_EQ(Error(broken),
              "Table/PowerUpgrade.bytes: PowerUpgrade table: 2 rows need 44 bytes, the file has 43");
}

} // namespace
