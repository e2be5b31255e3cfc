/*
 * Makes real report calls and reads back the event files that the two SDKs write, one JSON object
 * per line. Most tests first create a player record with a known history, then the report system,
 * and compare the parsed names and parameters with what the calls should give. The report setting
 * and the upgrade tables are static, so they are put in place before use and taken out again
 * afterwards. Further tests cover the event writer's errors, the ad loader's growing wait and the
 * context through which the car reads and reports.
 */
#include "game/report/ReportEventSystem.h"
#include "game/car/ShiftType.h"
#include "game/core/GameLogicException.h"
#include "game/data/GameDataSystem.h"
#include "game/data/SaveFile.h"
#include "game/data/UpgradeType.h"
#include "game/data/setting/ReportSetting.h"
#include "game/data/setting/SettingUtility.h"
#include "game/data/table/BoostUpgradeTable.h"
#include "game/data/table/PowerUpgradeTable.h"
#include "game/report/AdLoader.h"
#include "game/report/GameCarPlayerContext.h"
#include "game/variant/GameVariantSystem.h"
#include "platform/engine/Application.h"
#include "platform/sdk/AttributionSdk.h"
#include "platform/sdk/EventFile.h"
#include "platform/sdk/SocialSdk.h"
#include "tests/game/core/GameCoreFixture.h"
#include "tests/game/data/ScratchFolder.h"
#include "tests/support/FieldAccess.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <fstream>
#include <map>

using Game::SystemBase;
using Game::GameSystem::GameDataSystem;
using Game::Report::ReportEventSystem;
using Params = std::map<std::string, std::string>;

namespace {

struct Event {
    std::string name;
    Params parameters;
};

// The list keeps the order in which the events were written. A file that does not exist gives an
// empty list. A line without "time" records a failure and reading goes on, but a missing name or
// parameter object throws and ends the test.
std::vector<Event> ReadEvents(const std::string& file) {
    std::vector<Event> events;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        const auto json = nlohmann::json::parse(line);
        EXPECT_TRUE(json.contains("time")) << line;
        events.push_back({json.at("name").get<std::string>(), json.at("parameters").get<Params>()});
    }
    return events;
}

class ReportEventSystemTest : public GameTest::GameCoreFixture {
protected:
    void SetUp() override {
        GameCoreFixture::SetUp();
        engine::Application::SetPersistentDataPath(folder.path());
        // Creating the report system throws when no setting is present, so one has to be in place
        // before a test body runs.
        auto setting = std::make_shared<Game::Report::ReportSetting>();
        setting->attributionDevKeyAndroid = "devkey-from-the-setting";
        Game::SettingUtility::SetReportSetting(setting);
    }
    void TearDown() override {
        Game::SettingUtility::SetReportSetting(nullptr);
        GameCoreFixture::TearDown();
    }

    // A player who has launched `launchesBefore` times and played `seconds` seconds.
    GameDataSystem* Player(std::uint32_t launchesBefore, std::uint32_t seconds, int rounds = 0) {
        const std::string save = folder.File("save.dat");
        // With no earlier launch no save is written at all, which makes the player new; seconds
        // and rounds are then ignored.
        if (launchesBefore > 0) {
            Game::PersistenceData d;
            d.gameLaunchTimes = launchesBefore;
            d.totalGameTime = seconds;
            d.TotalRoundNum = rounds;
            d.variantName = "LogicA";
            Game::SaveFile::Write(save, d, key);
        }
        // Creating the data system counts as a launch itself: 6 in the save becomes the "7" of
        // Defaults(), and no save becomes "1".
        return SystemBase::Create<GameDataSystem>(save, key);
    }
    std::vector<Event> Attribution() { return ReadEvents(folder.File(sdk::AttributionSdk::FileName)); }
    std::vector<Event> Social() { return ReadEvents(folder.File(sdk::SocialSdk::FileName)); }

    // The five defaults and ABTest of a player with 7 launches and 125 s of play.
    Params Defaults(Params own) {
        Params p = {{"TotalLoginTimes", "7"},
                    {"TotalGameLength", "125.00"},
                    {"Version", engine::Application::version()},
                    {"GameVariantName", "LogicA"},
                    {"DeviceID", sdk::EventFile::Hash(engine::Application::deviceUniqueIdentifier())},
                    {"ABTest", "Default"}};
        // insert() keeps an entry that is already there, so an own parameter named like a default
        // would not replace it here.
        p.insert(own.begin(), own.end());
        return p;
    }

    GameTest::ScratchFolder folder;
    std::vector<std::uint8_t> key{'k', 'e', 'y'};
};

TEST_F(ReportEventSystemTest, EnablingInitialisesBothSdksFromTheSetting) {
    Player(0, 0);
    SystemBase::Create<ReportEventSystem>();
    EXPECT_TRUE(sdk::AttributionSdk::IsStarted());
    EXPECT_EQ(sdk::AttributionSdk::AppId(), engine::Application::identifier());
    EXPECT_TRUE(sdk::SocialSdk::IsInitialized());
}

TEST_F(ReportEventSystemTest, WithoutTheReportSettingTheSystemRefusesToStart) {
    Game::SettingUtility::SetReportSetting(nullptr);
    EXPECT_THROW(SystemBase::Create<ReportEventSystem>(), Game::GameLogicException);
}

TEST_F(ReportEventSystemTest, OnlyTheFirstLaunchIsReported) {
    Player(0, 0);
    auto* report = SystemBase::Create<ReportEventSystem>();
    report->ReportGameLaunch();
    const auto events = Attribution();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].name, "vdx_pub_progress_res");
    EXPECT_EQ(events[0].parameters.at("ComputeShaderSupport"), "0");
    EXPECT_EQ(events[0].parameters.at("TotalLoginTimes"), "1");
    EXPECT_EQ(events[0].parameters.at("TotalGameLength"), "0.00");
    EXPECT_EQ(events[0].parameters.at("GameVariantName"), "Default");

    // Replaces the data system while the report system stays alive, with a frame run between
    // removal and creation. The new one opens the same save with the same key, so this launch is
    // no longer the first and the event file must stay at one line.
    GameDataSystem::Get()->RemoveSelf();
    RunFrame();
    SystemBase::Create<GameDataSystem>(folder.File("save.dat"), key); // the second launch
    report->ReportGameLaunch();
    EXPECT_EQ(Attribution().size(), 1u);
}

// Calls and expected rows are matched by position, so a new report call needs its row at the same
// place. "Games" comes from the 4 rounds in the record, not from an argument, and belongs only to
// the rows that list it.
TEST_F(ReportEventSystemTest, EachEventCarriesTheDefaultsItsOwnParametersAndTheLogic) {
    Player(6, 125, 4);
    auto* report = SystemBase::Create<ReportEventSystem>();
    // A load time beyond the 32-bit range shows that the value is not cut on its way to text.
    report->ReportLevelLoadingTime(1234567890123, 3);
    report->ReportLevelStart(3);
    report->ReportRaceResult(3, 58, 21.5f, 0.625f);
    report->ReportEvaluationFinished(4, 120, 990);
    report->ReportPlayerShiftOperation(3, Game::Car::ShiftType::NotReady);
    report->ReportNO2Operation("Release", 0.3f);
    report->ReportEnterTutorialGuideTrigger(1);
    report->ReportTutorialGuideFinish(0);
    report->ReportUpgrade(5, 40, Game::UpgradeType::Gold);
    report->ReportLoginLoadingTime(800);
    const std::vector<std::pair<std::string, Params>> expected = {
        {"vdx_pub_progress_levelloading", {{"LoadTime", "1234567890123"}, {"Level", "3"}, {"Games", "4"}}},
        {"vdx_pub_progress_start", {{"Level", "3"}, {"Games", "4"}}},
        {"vdx_pub_progress_result",
         {{"Level", "3"},
          {"level_fps", "58"},
          {"level_gamelength", "21.5"},
          {"player_progress", "0.625"},
          {"Games", "4"}}},
        {"vdx_pub_progress_finish", {{"Level", "4"}, {"level_coin", "120"}, {"sun_coin", "990"}}},
        {"vdx_pri_progress_operation", {{"Level", "3"}, {"result", "NotReady"}}},
        {"vdx_pri_progress_n2o", {{"result", "Release"}, {"n2o", "0.3"}, {"Games", "4"}, {"fb_level", "0"}}},
        {"vdx_pub_progress_guidestart", {{"Stage", "1"}}},
        {"vdx_pub_progress_guideend", {{"Stage", "0"}}},
        {"vdx_pri_progress_upgrade",
         {{"LevelAfterUpgrade", "5"}, {"CoinsLeft", "40"}, {"UpgradeType", "Gold"}}},
        {"tlwk_Progress_StartLoading", {{"LoadTime", "800"}}},
    };
    for (const auto& sink : {Attribution(), Social()}) {
        ASSERT_EQ(sink.size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i) {
            EXPECT_EQ(sink[i].name, expected[i].first);
            // Whole maps are compared, so a surplus parameter fails just like a missing or
            // different one.
            EXPECT_EQ(sink[i].parameters, Defaults(expected[i].second)) << expected[i].first;
        }
    }
}

TEST_F(ReportEventSystemTest, TheDeviceIdentifierIsNeverStoredOnlyItsHash) {
    Player(0, 0);
    SystemBase::Create<ReportEventSystem>()->ReportLevelStart(0);
    const std::string& id = engine::Application::deviceUniqueIdentifier();
    for (const char* file : {sdk::AttributionSdk::FileName, sdk::SocialSdk::FileName}) {
        // The raw bytes are searched instead of the parsed parameters, so the identifier would be
        // found wherever in the file it stood.
        const auto bytes = GameTest::ScratchFolder::Read(folder.File(file));
        const std::string text(bytes.begin(), bytes.end());
        EXPECT_EQ(text.find(id), std::string::npos) << file;
        EXPECT_NE(text.find("\"DeviceID\":\"sha256:"), std::string::npos) << file;
    }
    // The hash is stable (one player's events can be joined) and not the identifier.
    EXPECT_EQ(sdk::EventFile::Hash(id), sdk::EventFile::Hash(id));
    EXPECT_NE(sdk::EventFile::Hash(id), sdk::EventFile::Hash(id + "x"));
    // The prefix "sha256:" has 7 characters, and 32 more follow it.
    EXPECT_EQ(sdk::EventFile::Hash(id).size(), 7u + 32u);
}

TEST_F(ReportEventSystemTest, ABTestNamesTheCurrentLogic) {
    Player(0, 0);
    Game::GameVariant::VariantConfig b{"LogicB", "LogicB", Game::GameVariant::GameVariantLogic::B, 10};
    // Without a variant system ABTest reads "Default". Here the current variant has logic B, and
    // the event carries that letter, not the name "LogicB".
    SystemBase::Create<Game::GameVariant::GameVariantSystem>(&b);
    SystemBase::Create<ReportEventSystem>()->ReportTutorialGuideFinish(1);
    EXPECT_EQ(Attribution().at(0).parameters.at("ABTest"), "B");
}

TEST_F(ReportEventSystemTest, TheWritersOwnFailures) {
    Game::Report::EventWriter writer;
    try {
        writer.StartWrite("x");
        ADD_FAILURE();
    } catch (const Game::GameLogicException& e) {
        EXPECT_STREQ(e.what(), "ReportEventSystem 需要 GameDataSystem");
    }
    Player(0, 0);
    try {
        // The StartWrite that failed above must not have left "x" behind as the event name, or
        // this flush would not complain about a missing one.
        writer.FlushEvent();
        ADD_FAILURE();
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "无法发送事件,没有设置事件名称");
    }
    writer.StartWrite("x");
    // StartWrite has already filled in "Version" as a default. The duplicate is refused with an
    // exception, and the count stays at five.
    EXPECT_THROW(writer.AddParameter("Version", "2"), std::invalid_argument);
    EXPECT_EQ(writer.attributionValues.size(), 5u);
}

TEST_F(ReportEventSystemTest, EventsBeforeTheSdksAreSetUpAreDroppedNotWritten) {
    // The SDKs are started by creating the report system, which this test does not do. Both calls
    // return normally instead of throwing.
    EXPECT_EQ(sdk::AttributionSdk::SendEvent("early", {}), "");
    EXPECT_EQ(sdk::SocialSdk::LogAppEvent("early", std::nullopt, {}), "");
    EXPECT_FALSE(std::filesystem::exists(folder.File(sdk::AttributionSdk::FileName)));
}

// The wait is 2 s, doubled for each failure in a row: after two failures 2 * 2 * 2 = 8 s. TryLoad
// only sets the countdown; Update runs it down and then calls loadFunction with the number of
// failures.
TEST(AdLoader, EachFailureDoublesTheWaitBeforeTheNextLoad) {
    Game::Report::AdLoader loader;
    std::vector<int> calls;
    loader.loadFunction = [&](int retries) { calls.push_back(retries); };
    loader.OnLoadFailure();
    loader.OnLoadFailure();
    loader.TryLoad();
    EXPECT_EQ(loader.nextLoadCountDown, 8.0f);
    // Seven seconds leave one on the countdown, so nothing may load yet; the eighth triggers the
    // load.
    for (int i = 0; i < 7; ++i)
        loader.Update(1.0f);
    EXPECT_TRUE(calls.empty());
    loader.Update(1.0f);
    EXPECT_EQ(calls, (std::vector<int>{2}));
    loader.Update(1.0f);
    EXPECT_EQ(calls.size(), 1u);
    // Success clears the failure count, which brings the wait back to 2 s.
    loader.OnLoadSuccess();
    loader.TryLoad();
    EXPECT_EQ(loader.nextLoadCountDown, 2.0f);
}

} // namespace

// The car reads the player's record, the upgrade tables and the variant, and reports its shifts
// and NO2, through this context.
TEST_F(ReportEventSystemTest, TheCarsContextReadsTheRecordAndTablesAndReportsThroughThisSystem) {
    Table::PowerUpgradeTable power;
    testing_fields::WriteFields(power, {{"Id", 2}, {"UpgradeEffect", 0.2}, {"PointerSpeedMultiplier", 1.5}});
    Table::BoostUpgradeTable boost;
    testing_fields::WriteFields(boost, {{"Id", 3}, {"UpgradeEffect", 0.5}});
    // The tables are static, so their rows are copied here and restored at the end; later tests
    // would otherwise see these rows.
    const auto powerRows = Table::PowerUpgradeTable::valueDic;
    const auto boostRows = Table::BoostUpgradeTable::valueDic;
    Table::PowerUpgradeTable::valueDic = {{2, power}};
    Table::BoostUpgradeTable::valueDic = {{3, boost}};

    // Built before a data system exists and used unchanged after one appears, so it has to look up
    // the player at each question and not keep its first answer.
    Game::Report::GameCarPlayerContext context;
    // Without the player's record: no upgrades.
    EXPECT_FLOAT_EQ(context.PowerUpgradeEffect(), 0.0f);
    EXPECT_FLOAT_EQ(context.PowerPointerSpeedMultiplier(), 1.0f);

    GameDataSystem* data = Player(6, 125, 4);
    // The level is the key of the table row: power level 2 finds row 2 with effect 0.2 and
    // multiplier 1.5, boost level 3 finds row 3 with effect 0.5.
    data->PowerLevel(2);
    data->BoostLevel(3);
    EXPECT_FLOAT_EQ(context.PowerUpgradeEffect(), 0.2f);
    EXPECT_FLOAT_EQ(context.PowerPointerSpeedMultiplier(), 1.5f);
    EXPECT_FLOAT_EQ(context.BoostUpgradeEffect(), 0.5f);
    EXPECT_EQ(context.CurrentLevel(), data->PlayerCurrentLevel());
    EXPECT_EQ(context.IsFirstRace(), data->IsFirstRace());
    EXPECT_FALSE(context.IsVariantLogicA()); // no variant system: the default logic

    // A level without its row stops the asking attach.
    Table::PowerUpgradeTable::valueDic = {{5, power}};
    // The player is still on power level 2 while the table now holds row 5 only. The lookup throws
    // and does not fall back to "no upgrade".
    EXPECT_THROW(context.PowerUpgradeEffect(), std::runtime_error);

    SystemBase::Create<ReportEventSystem>();
    context.ReportShift(3, Game::Car::ShiftType::Perfect);
    context.ReportNo2("Release", 0.25f);
    const auto events = Attribution();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].name, "vdx_pri_progress_operation");
    EXPECT_EQ(events[0].parameters.at("result"), "Perfect");
    EXPECT_EQ(events[1].name, "vdx_pri_progress_n2o");
    EXPECT_EQ(events[1].parameters.at("n2o"), "0.25");

    Table::PowerUpgradeTable::valueDic = powerRows;
    Table::BoostUpgradeTable::valueDic = boostRows;
}
