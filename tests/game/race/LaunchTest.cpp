// The start-up from the launch scene to GameStartSystem, over a copy of the shipped content: the
// order of the systems, the entity and UI groups, and start-ups that fail on a missing or broken
// file, which must stop with the file's name on screen and in the log instead of waiting.

#include "game/AssetTypes.h"
#include "game/core/CoroutineSystem.h"
#include "game/core/DebugConsoleSystem.h"
#include "game/core/Framework.h"
#include "game/core/SystemEntry.h"
#include "game/data/GameDataSystem.h"
#include "game/data/PlayerSettingsSystem.h"
#include "game/data/setting/SettingUtility.h"
#include "game/data/table/BoostUpgradeTable.h"
#include "game/data/table/GoldUpgradeTable.h"
#include "game/data/table/PowerUpgradeTable.h"
#include "game/entity/CustomEntityComponent.h"
#include "game/entity/EntitySystem.h"
#include "game/level/SceneSystem.h"
#include "game/quality/QualitySystem.h"
#include "game/race/GameStartSystem.h"
#include "game/race/LaunchScene.h"
#include "game/race/LevelMainSystem.h"
#include "game/race/ProcedureLaunch.h"
#include "game/report/ReportEventSystem.h"
#include "game/sound/GameSoundSystem.h"
#include "game/ui/PauseSystem.h"
#include "game/ui/UISystem.h"
#include "game/ui/UIUtility.h"
#include "game/ui/forms/BlackForm.h"
#include "game/variant/GameVariantSystem.h"
#include "platform/app/ComponentRegistry.h"
#include "platform/app/EntityGroup.h"
#include "platform/app/LogCapture.h"
#include "platform/app/UIComponent.h"
#include "platform/app/UIGroup.h"
#include "platform/asset/AssetDatabase.h"
#include "platform/asset/AssetPath.h"
#include "platform/engine/Application.h"
#include "platform/engine/PlayerLoop.h"
#include "platform/engine/Scene.h"
#include "platform/task/Scheduler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using Game::ProcedureLaunch;
using LaunchStatus = Game::ProcedureLaunch::LaunchStatus;

namespace {

// Each start-up runs on its own copy of the content and an empty data folder, so a case can damage
// files freely. The asset root, registry, settings and tables are process-wide, which is why SetUp
// and TearDown must undo each other completely: one case below calls them several times within a
// single test.
class LaunchTest : public ::testing::Test {
public: // the cases below break files through these
    void SetUp() override {
        engine::Runtime::Reset();
        task::Scheduler::Install();
        Game::RegisterAssetTypes();
        // The clock value keeps the folders of successive set-ups apart, also when one test sets
        // up repeatedly.
        root =
            fs::temp_directory_path() /
            ("gr_launch_race_" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
        const char* shipped = std::getenv("GR_ASSETS");
        // Stops before a path is built from a null pointer, which would be undefined.
        ASSERT_NE(shipped, nullptr) << "the tests run with GR_ASSETS set";
        fs::create_directories(root / "assets/Game");
        // Only these four folders exist under the temporary root, so the start-up has to manage
        // with them.
        for (const char* folder : {"Setting", "Table", "Variants", "UI"})
            fs::copy(fs::path(shipped) / "Game" / folder, root / "assets/Game" / folder,
                     fs::copy_options::recursive);
        fs::create_directories(root / "data");
        asset::AssetPath::SetRoot((root / "assets").string());
        // Drops assets already loaded, after the root has moved, so that the next load reads this
        // copy. An asset kept from an earlier copy would hide a file that a case has broken.
        asset::AssetDatabase::UnloadAll();
        // An empty data folder makes the player a new one, which the expected level 0 and launch
        // count of 1 rely on.
        engine::Application::SetPersistentDataPath((root / "data").string());
    }
    void TearDown() override {
        engine::Runtime::Reset();
        fw::ComponentRegistry::Clear();
        // Settings and tables are static and filled by the start-up. If they stayed, a later
        // launch with a missing file would still find the values of the previous one.
        Game::SettingUtility::SetGameSetting(nullptr);
        Game::SettingUtility::SetReportSetting(nullptr);
        Game::SettingUtility::SetQualitySetting(nullptr);
        Table::PowerUpgradeTable::Clear();
        Table::BoostUpgradeTable::Clear();
        Table::GoldUpgradeTable::Clear();
        asset::AssetDatabase::UnloadAll();
        asset::AssetPath::SetRoot({});
        // Deleted last, when the asset root no longer points into the folder.
        fs::remove_all(root);
    }

    // Builds the launch scene and runs frames until the start-up has ended; the frames run.
    int Launch(int limit = 120) {
        Game::LaunchScene::Create();
        int frames = 0;
        // A frame runs before the status is first read, because the status is static and may still
        // hold the result of an earlier launch. The default limit of 120 frames is 2 s at 1/60 s
        // each and ends a start-up that hangs; the status is then still Running, so callers check
        // it and not just the frame count.
        do {
            engine::PlayerLoop::RunFrame(1.0f / 60.0f);
            ++frames;
        } while (ProcedureLaunch::Status() == LaunchStatus::Running && frames < limit);
        return frames;
    }
    void Write(const std::string& relative, const std::string& bytes) {
        // The stream is a temporary, so the file is flushed and closed by the end of the
        // statement, before any launch reads it.
        std::ofstream(root / "assets/Game" / relative, std::ios::binary | std::ios::trunc) << bytes;
    }
    // Asserts that the file was there: with a mistyped path nothing would be broken and the case
    // would test an intact start-up.
    void Remove(const std::string& relative) { ASSERT_TRUE(fs::remove(root / "assets/Game" / relative)); }
    void Truncate(const std::string& relative) {
        const fs::path file = root / "assets/Game" / relative;
        // Takes off the last byte only, so a 100-byte table becomes 99 bytes and its beginning
        // stays intact. The file must not be empty, as the unsigned size would wrap around.
        fs::resize_file(file, fs::file_size(file) - 1);
    }
    // Matches a part of any captured text, so callers can leave out whatever the logger puts
    // around the message.
    bool Logged(const std::string& part) const {
        const auto texts = log.texts();
        return std::any_of(texts.begin(), texts.end(),
                           [&](const std::string& t) { return t.find(part) != std::string::npos; });
    }

    fs::path root;
    // Lives as long as the test object, so it keeps lines across a TearDown and SetUp made inside
    // a test; such a test has to clear it itself.
    fw::LogCapture log;
};

TEST_F(LaunchTest, TheLaunchCreatesGroupsAndSystemsInOrderAndEndsWithGameStartSystem) {
    const int frames = Launch();
    ASSERT_EQ(ProcedureLaunch::Status(), LaunchStatus::Finished) << ProcedureLaunch::FailureMessage();
    EXPECT_LT(frames, 60) << "the start-up is a few frames of loads";
    EXPECT_TRUE(Logged("启动完成"));
    EXPECT_TRUE(Game::LaunchFailurePanel::ShownText().empty());

    using namespace Game;
    const std::vector<int> expected = {
        GameSystem::GameDataSystem::UniqueId(),     GameSystem::PlayerSettingsSystem::UniqueId(),
        GameVariant::GameVariantSystem::UniqueId(), Level::SceneSystem::UniqueId(),
        Entity::EntitySystem::UniqueId(),           UI::UISystem::UniqueId(),
        GameSystem::CoroutineSystem::UniqueId(),    GameSystem::DebugConsoleSystem::UniqueId(),
        Quality::QualitySystem::UniqueId(),         Report::ReportEventSystem::UniqueId(),
        Sound::GameSoundSystem::UniqueId(),         UI::PauseSystem::UniqueId(),
        GameSystem::GameStartSystem::UniqueId(),    GameSystem::LevelMainSystem::UniqueId(),
    };
    ASSERT_NE(SystemEntry::Instance(), nullptr);
    // Compares the whole list: a swapped pair, a missing system or an additional one fails. The
    // level system follows GameStartSystem because the level flow starts from there.
    EXPECT_EQ(SystemEntry::Instance()->UpdateOrder(), expected);

    // The level flow took over with the player's level (a new player: level 0).
    ASSERT_NE(GameSystem::LevelMainSystem::Get(), nullptr);
    EXPECT_EQ(GameSystem::LevelMainSystem::PlayerLevelSceneName(), "Lv0");
    // Launch returns on the frame that finishes the start-up, so the level's own loading is still
    // under way.
    EXPECT_EQ(GameSystem::LevelMainSystem::Get()->Status(), GameSystem::LevelMainSystem::LoadStatus::Loading);
    EXPECT_EQ(GameSystem::GameDataSystem::Get()->GameLaunchTimes(), 1u);

    // Entity groups with their pool settings.
    auto* entities = Framework::EntityComponent();
    ASSERT_NE(entities, nullptr);
    struct Group {
        const char* name;
        float release;
        int capacity;
        float expire;
    };
    // The groups share their times and differ in capacity: the camera group keeps 1 instance, the
    // others 5. Exact comparison is fine because 10 and 60 have exact float values.
    for (const Group& g : {Group{"Car", 10, 5, 60}, Group{"Race", 10, 5, 60}, Group{"Camera", 10, 1, 60}}) {
        SCOPED_TRACE(g.name);
        fw::EntityGroup* group = entities->GetEntityGroup(g.name);
        ASSERT_NE(group, nullptr);
        EXPECT_EQ(group->Settings().instanceAutoReleaseInterval, g.release);
        EXPECT_EQ(group->Settings().instanceCapacity, g.capacity);
        EXPECT_EQ(group->Settings().instanceExpireTime, g.expire);
        EXPECT_EQ(group->Settings().priority, 0);
    }
    // UI groups "1" ... "7", each at its depth.
    auto* ui = Framework::UiComponent();
    ASSERT_NE(ui, nullptr);
    // Together with the seven lookups below, the count shows that there is no group besides those
    // named "1" to "7".
    EXPECT_EQ(ui->UIGroupCount(), 7);
    for (int depth = 1; depth <= 7; ++depth) {
        fw::UIGroup* group = ui->GetUIGroup(std::to_string(depth));
        ASSERT_NE(group, nullptr) << depth;
        EXPECT_EQ(group->Depth(), depth);
    }

    // Settings and tables are in; the black mask is open.
    EXPECT_NE(SettingUtility::GameSetting(), nullptr);
    EXPECT_NE(SettingUtility::ReportSetting(), nullptr);
    EXPECT_NE(SettingUtility::QualitySetting(), nullptr);
    EXPECT_FALSE(Table::BoostUpgradeTable::valueDic.empty());
    EXPECT_FALSE(Table::PowerUpgradeTable::valueDic.empty());
    EXPECT_FALSE(Table::GoldUpgradeTable::valueDic.empty());
    EXPECT_TRUE(UI::UIUtility::IsFormOpened(UI::BlackForm::UniqueId()));
}

TEST_F(LaunchTest, AFailedStartUpStopsWithTheFileOnScreenAndInTheLog) {
    // One way to break the content and the two parts the message must contain. Checking the reason
    // as well as the file tells a missing file from one that was found but rejected.
    struct Case {
        const char* what;
        std::function<void(LaunchTest&)> breakIt;
        const char* named; // the file the message must name
        const char* says;  // and what is wrong with it
    };
    const Case cases[] = {
        {"missing game setting", [](LaunchTest& t) { t.Remove("Setting/GameSetting.asset"); },
         "Assets/Game/Setting/GameSetting.asset", "no such asset file"},
        {"unreadable report setting",
         [](LaunchTest& t) { t.Write("Setting/ReportSetting.asset", "{\"type\": "); },
         "Assets/Game/Setting/ReportSetting.asset", "invalid JSON"},
        {"quality setting of another type",
         [](LaunchTest& t) {
             // Valid JSON that names another type, so it passes the parser and has to be caught by
             // the type check.
             t.Write("Setting/QualitySetting.asset", R"({"type": "GameSetting", "fields": {}})");
         },
         "Assets/Game/Setting/QualitySetting.asset", "holds a GameSetting, not a QualitySetting"},
        {"broken power table", [](LaunchTest& t) { t.Truncate("Table/PowerUpgrade.bytes"); },
         "Table/PowerUpgrade.bytes", "the file has"},
        {"missing gold table", [](LaunchTest& t) { t.Remove("Table/GoldUpgrade.bytes"); },
         "Table/GoldUpgrade.bytes", "did not load"},
        {"missing variant setting", [](LaunchTest& t) { t.Remove("Variants/GameVariantSetting.asset"); },
         "Assets/Game/Variants/GameVariantSetting.asset", "无法载入"},
        {"missing black mask form", [](LaunchTest& t) { t.Remove("UI/Form/BlackForm.prefab"); },
         "Assets/Game/UI/Form/BlackForm.prefab", "no such asset file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every round needs an undamaged copy and empty static state. The first TearDown undoes
        // the set-up that the test framework made, and the framework's own TearDown cleans up
        // after the last round.
        TearDown();
        SetUp();
        log.Clear();
        // Has to come after SetUp, which makes the fresh copy, and before Launch, which reads it.
        c.breakIt(*this);
        Launch();
        ASSERT_EQ(ProcedureLaunch::Status(), LaunchStatus::Failed) << "the start-up must end, not wait";
        EXPECT_NE(ProcedureLaunch::FailureMessage().find(c.named), std::string::npos)
            << ProcedureLaunch::FailureMessage();
        EXPECT_NE(ProcedureLaunch::FailureMessage().find(c.says), std::string::npos)
            << ProcedureLaunch::FailureMessage();
        // The panel must show the whole message unchanged, whereas the checks above look only for
        // parts of it.
        EXPECT_EQ(Game::LaunchFailurePanel::ShownText(), ProcedureLaunch::FailureMessage());
        EXPECT_TRUE(Logged("启动失败: " + ProcedureLaunch::FailureMessage()));
        // The last two systems of the normal order must not exist, which shows that the failure
        // stopped the start-up before the level flow.
        EXPECT_EQ(Game::GameSystem::GameStartSystem::Get(), nullptr);
        EXPECT_EQ(Game::GameSystem::LevelMainSystem::Get(), nullptr);
    }
}

TEST_F(LaunchTest, ALaunchSceneWithoutAResourceComponentFailsAtOnceWithTheReason) {
    // The failure path needs nothing that could itself be missing: no asset, no form.
    Game::LaunchScene::Create();
    // Must follow Create, which registers the components, and precede the first frame, in which
    // the start-up would use them. Launch offers no place in between, so this test runs its frames
    // itself.
    fw::ComponentRegistry::Clear(); // the framework's handles now answer null
    for (int i = 0; i < 3; ++i)
        engine::PlayerLoop::RunFrame(1.0f / 60.0f);
    ASSERT_EQ(ProcedureLaunch::Status(), LaunchStatus::Failed);
    EXPECT_NE(ProcedureLaunch::FailureMessage().find("no resource component"), std::string::npos);
    EXPECT_FALSE(Game::LaunchFailurePanel::ShownText().empty());
}

} // namespace
