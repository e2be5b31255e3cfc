/*
 * Runs the game's save data through whole launches against a real file in a scratch folder. A
 * typical test puts a record or raw bytes on disk, creates the system, which loads them at once,
 * changes some values and then decodes the file again to compare disk with memory. Saves are set
 * off by a timer, a request, a focus change, a quit or a removal, and failures are checked for
 * what they leave on disk and in the log. Tests that listen for events subscribe first and run a
 * frame before looking at what arrived.
 */
#include "game/data/GameDataSystem.h"
#include "game/core/DebugConsoleSystem.h"
#include "game/data/SaveFile.h"
#include "game/data/setting/GameSetting.h"
#include "game/data/setting/SettingUtility.h"
#include "game/data/table/BoostUpgradeTable.h"
#include "game/data/table/GoldUpgradeTable.h"
#include "game/data/table/PowerUpgradeTable.h"
#include "game/entity/OnCoinCountChangedEventArgs.h"
#include "game/entity/OnGameFocusChangedEventArgs.h"
#include "platform/app/EventComponent.h"
#include "platform/app/LogCapture.h"
#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/sdk/DebugConsole.h"
#include "tests/game/core/GameCoreFixture.h"
#include "tests/game/data/ScratchFolder.h"
#include "tests/game/data/TableBytes.h"

#include <gtest/gtest.h>

#include <chrono>

#include <filesystem>
#include <unistd.h>

using Game::PersistenceData;
using Game::SaveFile;
using Game::SystemBase;
using Game::GameSystem::GameDataSystem;

namespace {

// One key serves the system under test and the helpers that write and read its file, so both sides
// scramble alike.
const std::vector<std::uint8_t> kKey = {'d', 'e', 'v', '1', '2'};

// Cut down to whole seconds: at 1000.9 this gives 1000. The first-launch test needs the system to
// stamp whole seconds too, because a stamp of 1000.9 would lie above an upper bound of 1000.
double Now() {
    using namespace std::chrono;
    return static_cast<double>(floor<seconds>(system_clock::now().time_since_epoch()).count());
}

class GameDataSystemTest : public GameTest::GameCoreFixture {
protected:
    void SetUp() override {
        // The base goes first, since the component below is added to an object that comes from it.
        GameCoreFixture::SetUp();
        events = frameworkObject->AddComponent<fw::EventComponent>();
        RunFrame(); // the framework starts: its handles answer from now on
        savePath = folder.File("save.dat");
        // Five is the bound that the level number test leans on: 5 is accepted and 6 is ignored.
        auto setting = std::make_shared<Game::GameSetting>();
        setting->levelsCount = 5;
        Game::SettingUtility::SetGameSetting(setting);
    }
    // The setting, the tables and the console action are reached through static calls and would
    // carry over into the next test of the same process. A power table left behind, for instance,
    // would still limit the levels set there.
    void TearDown() override {
        Game::SettingUtility::SetGameSetting(nullptr);
        Table::PowerUpgradeTable::Clear();
        Table::BoostUpgradeTable::Clear();
        Table::GoldUpgradeTable::Clear();
        Game::GameSystem::DebugConsoleSystem::SetClearSaveData(nullptr);
        sdk::DebugConsole::Clear();
        GameCoreFixture::TearDown();
    }

    // Must match the name that a save gives its temporary file. The failure tests put a folder
    // there to block the write, which works because the save runs in this same process and so has
    // the same pid.
    std::string TemporaryPath() const { return savePath + ".tmp." + std::to_string(::getpid()); }
    // Loading has happened by the time this returns, so a test that needs an existing file must
    // write it before the call.
    GameDataSystem* Create() { return SystemBase::Create<GameDataSystem>(savePath, kKey); }
    void WriteRecord(const PersistenceData& d) { SaveFile::Write(savePath, d, kKey); }
    std::string FileText() {
        auto bytes = GameTest::ScratchFolder::Read(savePath);
        SaveFile::Scramble(bytes, kKey);
        return {bytes.begin(), bytes.end()};
    }
    // Decodes what is on disk now and not what the system holds in memory. The file must exist and
    // be readable, as Decode throws on bytes it cannot parse.
    PersistenceData FileRecord() {
        return SaveFile::Decode(GameTest::ScratchFolder::Read(savePath), kKey).record;
    }

    // One handler takes both kinds of event. From gives null for an event of another kind, so an
    // event ends up in the list it belongs to and values stay in order of arrival.
    struct Listener {
        std::vector<int> coins;
        std::vector<bool> focus;
        void On(const void*, fw::GameEventArgs& e) {
            if (auto* c = Game::GameEvent::OnCoinCountChangedEventArgs::From(e)) coins.push_back(c->Count);
            if (auto* f = Game::GameEvent::OnGameFocusChangedEventArgs::From(e)) focus.push_back(f->isFocus);
        }
        fw::GameEventHandler handler() { return fw::GameEventHandler::Bind<&Listener::On>(this); }
    };
    void Listen(Listener& l) {
        events->Subscribe(Game::GameEvent::OnCoinCountChangedEventArgs::UniqueId(), l.handler());
        events->Subscribe(Game::GameEvent::OnGameFocusChangedEventArgs::UniqueId(), l.handler());
    }

    GameTest::ScratchFolder folder;
    std::string savePath;
    fw::EventComponent* events = nullptr;
};

TEST_F(GameDataSystemTest, AFirstLaunchStartsFromDefaultsAndStampsTheLaunchTime) {
    const double before = Now();
    auto* data = Create();
    const double after = Now();
    EXPECT_EQ(data->GameLaunchTimes(), 1u);
    EXPECT_GE(data->FirstLaunchGameUtcTimestamp(), before);
    EXPECT_LE(data->FirstLaunchGameUtcTimestamp(), after);
    // With no earlier session to take it from, the leave time starts equal to the launch time, so
    // the time away comes to zero.
    EXPECT_EQ(data->LastLeaveGameUtcTime(), data->FirstLaunchGameUtcTimestamp());
    EXPECT_EQ(data->PowerLevel(), 1);
    EXPECT_TRUE(data->IsFirstRace());
    // Enabling writes nothing: the counters reach the disk at the first save.
    EXPECT_FALSE(std::filesystem::exists(savePath));
}

TEST_F(GameDataSystemTest, ASecondLaunchCountsOnAndKeepsTheFirstLaunchTime) {
    PersistenceData old;
    old.dataVersion = 1;
    old.gameLaunchTimes = 1;
    // The two times differ from each other and from the present, so a swap or a fresh stamp at
    // loading would show.
    old.firstLaunchGameUtcTimestamp = 1000;
    old.lastLeaveGameUtcTime = 2000;
    old.coinNum = 33;
    WriteRecord(old);
    auto* data = Create();
    EXPECT_EQ(data->GameLaunchTimes(), 2u);
    EXPECT_EQ(data->FirstLaunchGameUtcTimestamp(), 1000);
    EXPECT_EQ(data->LastLeaveGameUtcTime(), 2000);
    EXPECT_EQ(data->CoinNum(), 33);
}

TEST_F(GameDataSystemTest, AnOldVersionLoadsItsDataAndIsStoredBackAsVersionOne) {
    PersistenceData old;
    old.coinNum = 9;
    old.dataVersion = 0;
    std::string text = SaveFile::ToJson(old);
    std::vector<std::uint8_t> bytes(text.begin(), text.end());
    // The file is built from the JSON text by hand, so the version 0 set above is what the system
    // finds on disk.
    SaveFile::Scramble(bytes, kKey);
    GameTest::ScratchFolder::Write(savePath, std::string(bytes.begin(), bytes.end()));
    auto* data = Create();
    EXPECT_EQ(data->Data().dataVersion, 1);
    EXPECT_EQ(data->CoinNum(), 9);
    data->SaveDataImmediate();
    EXPECT_EQ(FileRecord().dataVersion, 1);
}

TEST_F(GameDataSystemTest, ALongFrameCountsOneSecondOfPlayAndOfTheSaveTimer) {
    auto* data = Create();
    // A frame adds at most one second. Had the timer taken the full 5 s, it would reach 60 four
    // updates early, inside the loop, and the check that no file exists would fail. With the cap
    // the count is 1 + 58 = 59 after the loop.
    data->OnUpdate(5.0f, 5.0f);
    EXPECT_EQ(data->TotalGameTime(), 1u);
    // 59 more seconds reach the 60 s timer: the save happens in that update, not before.
    for (int i = 0; i < 58; ++i)
        data->OnUpdate(1.0f, 1.0f);
    EXPECT_FALSE(std::filesystem::exists(savePath));
    data->OnUpdate(1.0f, 1.0f);
    ASSERT_TRUE(std::filesystem::exists(savePath));
    // The stored value is 60 and not 59, so the second is added to the play time before the record
    // is written.
    EXPECT_EQ(FileRecord().totalGameTime, 60u);
}

TEST_F(GameDataSystemTest, SaveDataWritesAtTheNextUpdate) {
    auto* data = Create();
    data->SaveData();
    EXPECT_FALSE(std::filesystem::exists(savePath));
    // A hundredth of a second is far from the 60 s timer, so the write can only come from the
    // request.
    data->OnUpdate(0.01f, 0.01f);
    EXPECT_TRUE(std::filesystem::exists(savePath));
}

TEST_F(GameDataSystemTest, OnlyANewCoinCountFiresTheCoinEvent) {
    Listener listener;
    Listen(listener);
    auto* data = Create();
    // The count is 0 already, so this fires nothing. The next two calls give 40 and 40 + 2 = 42,
    // and each event carries the count of its own moment, not the final one.
    data->CoinNum(0);
    data->CoinNum(40);
    data->IncreaseCoin(2);
    RunFrame();
    EXPECT_EQ(listener.coins, (std::vector<int>{40, 42}));
    EXPECT_EQ(data->CoinNum(), 42);
}

TEST_F(GameDataSystemTest, UpgradeLevelsStayOnRowsThatExist) {
    Table::PowerUpgradeTable::Parse(GameTest::PowerBytes({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    Table::BoostUpgradeTable::Parse(GameTest::ThreeColumnBytes({1, 2, 5}));
    auto* data = Create();
    struct Case {
        int set;
        int stored;
    };
    // 12 lies past the last row and becomes 10. The 0 comes after a stored 3 on purpose of the
    // check: reading 1 shows that a low value is raised to the first row, as an ignored one would
    // leave 3.
    for (const Case c : {Case{12, 10}, Case{10, 10}, Case{3, 3}, Case{0, 1}}) {
        data->PowerLevel(c.set);
        EXPECT_EQ(data->PowerLevel(), c.stored) << "power " << c.set;
    }
    // Ids 1, 2, 5: a level between rows stays on the row below it.
    for (const Case c : {Case{4, 2}, Case{3, 2}, Case{5, 5}, Case{9, 5}}) {
        // For 3 and 4 the highest id not above them is 2. For 9, past the last row, it is 5.
        data->BoostLevel(c.set);
        EXPECT_EQ(data->BoostLevel(), c.stored) << "boost " << c.set;
    }
}

TEST_F(GameDataSystemTest, LevelNumbersAboveTheLevelCountAreIgnored) {
    auto* data = Create();
    // Ignored is not the same as clamped: the value stays 0, where clamping would give 5. Level
    // numbers may equal the count itself.
    data->PlayerCurrentLevel(6);
    EXPECT_EQ(data->PlayerCurrentLevel(), 0);
    data->PlayerCurrentLevel(5);
    EXPECT_EQ(data->PlayerCurrentLevel(), 5);
    data->Level(6);
    EXPECT_EQ(data->Level(), 0);
    data->Level(5);
    EXPECT_EQ(data->Level(), 5);
}

TEST_F(GameDataSystemTest, LookingAtABestDistanceAddsItsEntry) {
    auto* data = Create();
    // Best distances are kept by the current level, so this choice decides which entry the calls
    // below read and write.
    data->PlayerCurrentLevel(2);
    // Asking changes the record: level 2 gets an entry of 0, which the next save writes out as {2,
    // 0} though no distance was set.
    EXPECT_EQ(data->GetHighestScore(), 0);
    data->SaveDataImmediate();
    EXPECT_EQ(FileRecord().HighestScore, (std::map<int, int>{{2, 0}}));
    data->SetHighestScore(87);
    EXPECT_EQ(data->GetHighestScore(), 87);
}

TEST_F(GameDataSystemTest, AFileHoldingNullIsAFreshRecordAndStaysWhereItIs) {
    GameTest::ScratchFolder::Write(savePath, "null");
    std::vector<std::uint8_t> bytes = GameTest::ScratchFolder::Read(savePath);
    // Scrambled like this, the word reaches the parser as the valid JSON value null. That counts
    // as an empty save and not as a damaged one, so nothing is moved aside.
    SaveFile::Scramble(bytes, kKey);
    GameTest::ScratchFolder::Write(savePath, std::string(bytes.begin(), bytes.end()));
    auto* data = Create();
    EXPECT_EQ(data->GameLaunchTimes(), 1u);
    EXPECT_FALSE(std::filesystem::exists(savePath + ".corrupt"));
}

TEST_F(GameDataSystemTest, AnUnreadableFileIsMovedAsideAndLoggedBeforeTheFreshRecordIsSaved) {
    fw::LogCapture log;
    // Written without scrambling, so undoing the key on load turns it into something that is not
    // JSON.
    GameTest::ScratchFolder::Write(savePath, "this is not a save");
    auto* data = Create();
    EXPECT_EQ(data->GameLaunchTimes(), 1u);
    // The file is moved, not copied. The path stays free until the next save, which therefore
    // cannot overwrite the bytes that failed to load.
    EXPECT_FALSE(std::filesystem::exists(savePath));
    ASSERT_TRUE(std::filesystem::exists(savePath + ".corrupt"));
    const auto aside = GameTest::ScratchFolder::Read(savePath + ".corrupt");
    EXPECT_EQ(std::string(aside.begin(), aside.end()), "this is not a save");
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].level, fw::Log::Level::Error);
    EXPECT_NE(log.lines()[0].text.find(savePath + " cannot be read (not JSON"), std::string::npos);
    EXPECT_NE(log.lines()[0].text.find("moved aside to " + savePath + ".corrupt"), std::string::npos);
    data->SaveDataImmediate();
    EXPECT_EQ(FileRecord().gameLaunchTimes, 1u);
    // The copy that could not be read is still there after the save.
    EXPECT_TRUE(std::filesystem::exists(savePath + ".corrupt"));
}

TEST_F(GameDataSystemTest, AMalformedBestDistanceIsLoggedAndTheRestLoads) {
    fw::LogCapture log;
    // One bad entry costs only itself: "1" keeps its 12, "x" is dropped with one log line, and the
    // coins load as usual. The file as a whole could be read, so it stays in place.
    std::string text = R"({"coinNum": 300, "HighestScore": {"1": 12, "x": 3}})";
    std::vector<std::uint8_t> bytes(text.begin(), text.end());
    SaveFile::Scramble(bytes, kKey);
    GameTest::ScratchFolder::Write(savePath, std::string(bytes.begin(), bytes.end()));
    auto* data = Create();
    EXPECT_EQ(data->CoinNum(), 300);
    EXPECT_EQ(data->Data().HighestScore, (std::map<int, int>{{1, 12}}));
    ASSERT_EQ(log.texts().size(), 1u);
    EXPECT_EQ(log.texts()[0],
              savePath + ": \"HighestScore\" entry \"x\": the key is no level number; dropped");
    EXPECT_FALSE(std::filesystem::exists(savePath + ".corrupt"));
}

TEST_F(GameDataSystemTest, AnEmptyDeviceIdKeepsTheSaveAcrossLaunches) {
    auto* data = SystemBase::Create<GameDataSystem>(savePath, std::vector<std::uint8_t>{});
    data->CoinNum(500);
    data->RemoveSelf(); // disabling saves
    RunFrame();
    auto* again = SystemBase::Create<GameDataSystem>(savePath, std::vector<std::uint8_t>{});
    EXPECT_EQ(again->CoinNum(), 500);
    // Two launches show that the second system read the file; a fresh record would say 1.
    EXPECT_EQ(again->GameLaunchTimes(), 2u);
}

TEST_F(GameDataSystemTest, LosingFocusRecordsTheLeaveTimeAndSavesAtOnce) {
    Listener listener;
    Listen(listener);
    auto* data = Create();
    const double before = Now();
    // The save runs inside this call, as the file is checked with no update or frame between. The
    // event is looked for only after a frame.
    engine::Application::SetFocus(false);
    EXPECT_GE(data->LastLeaveGameUtcTime(), before);
    ASSERT_TRUE(std::filesystem::exists(savePath));
    EXPECT_EQ(FileRecord().lastLeaveGameUtcTime, data->LastLeaveGameUtcTime());
    // Removed so that a write on regaining focus would be noticed by the file coming back.
    std::filesystem::remove(savePath);
    engine::Application::SetFocus(true);
    EXPECT_FALSE(std::filesystem::exists(savePath)); // gaining focus writes nothing
    RunFrame();
    EXPECT_EQ(listener.focus, (std::vector<bool>{false, true}));
}

TEST_F(GameDataSystemTest, AFocusLossWhoseSaveFailsIsStillAnnouncedAndTheFailureLogged) {
    Listener listener;
    Listen(listener);
    Create();
    // A file cannot be opened for writing where a folder stands, so the save fails at its first
    // step.
    std::filesystem::create_directory(TemporaryPath());
    std::vector<std::string> errors;
    const auto sink = engine::Debug::AddSink([&](engine::Debug::Level level, std::string_view text) {
        if (level == engine::Debug::Level::Error) errors.emplace_back(text);
    });
    engine::Application::SetFocus(false);
    // Taken off before the frame and the checks: the list holds errors from the focus change
    // alone, and an early return from a failed ASSERT cannot leave a sink pointing at a local that
    // is gone.
    engine::Debug::RemoveSink(sink);
    RunFrame();
    EXPECT_EQ(listener.focus, (std::vector<bool>{false}));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(TemporaryPath()), std::string::npos) << errors[0];
}

TEST_F(GameDataSystemTest, QuittingSavesThoughTheRegistrySkipsTheDisabling) {
    auto* data = Create();
    data->CoinNum(71);
    engine::Application::NotifyQuitting();
    ASSERT_TRUE(std::filesystem::exists(savePath));
    EXPECT_EQ(FileRecord().coinNum, 71);
    // The teardown that follows a quit deletes the system without disabling it; no listener may
    // outlive it.
    engine::Runtime::Reset();
}

TEST_F(GameDataSystemTest, DisablingUnsubscribesFromFocusAndSaves) {
    auto* data = Create();
    data->CoinNum(5);
    data->RemoveSelf();
    EXPECT_EQ(FileRecord().coinNum, 5);
    // With the file gone, a focus handler that is still subscribed would give itself away by
    // writing it again.
    std::filesystem::remove(savePath);
    RunFrame();
    engine::Application::SetFocus(false);
    EXPECT_FALSE(std::filesystem::exists(savePath));
}

TEST_F(GameDataSystemTest, TheConsolesClearActionWritesADefaultRecordThenQuits) {
    auto* data = Create();
    // A record that differs from the default is stored first, so the default one found later must
    // come from the clear action.
    data->CoinNum(900);
    data->SaveDataImmediate();
    SystemBase::Create<Game::GameSystem::DebugConsoleSystem>();
    // The label is Chinese for "clear the save".
    ASSERT_TRUE(sdk::DebugConsole::Invoke("清空存档"));
    EXPECT_TRUE(engine::Application::isQuitRequested());
    PersistenceData expected;
    expected.dataVersion = 1;
    // The whole record is compared, so the launch count and times that Create filled in must be
    // back at their defaults as well.
    EXPECT_EQ(FileRecord(), expected);
    EXPECT_EQ(data->CoinNum(), 0);
}

TEST_F(GameDataSystemTest, AWriteThatFailsLeavesTheOldFileAndReportsTheFile) {
    auto* data = Create();
    data->CoinNum(3);
    data->SaveDataImmediate();
    // A folder where the temporary file should go: the write cannot even start.
    std::filesystem::create_directory(TemporaryPath());
    data->CoinNum(4);
    try {
        data->SaveDataImmediate();
        ADD_FAILURE() << "the save reported success";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find(TemporaryPath()), std::string::npos) << e.what();
    }
    // Still 3 and not 4: new content goes to the temporary file first, so a save that fails there
    // does not touch the last good one. The caller learns of it through the exception, while a
    // focus loss logs the error instead.
    EXPECT_EQ(FileRecord().coinNum, 3);
}

} // namespace
