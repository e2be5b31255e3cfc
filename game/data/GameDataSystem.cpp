/*
 * Keeps the player's record in memory and moves it between the save file and the running game.
 * Enabling loads the file, counts the launch and then subscribes to focus and quit notifications;
 * updates count play time and carry out requested or timed saves. Setters change only memory, and
 * every write goes through SaveDataImmediate, which stamps the version. Loading does not fail on a
 * bad file: it is set aside and a default record takes its place. Write errors, in contrast, reach
 * the caller.
 */
#include "game/data/GameDataSystem.h"

#include "game/core/DebugConsoleSystem.h"
#include "game/core/Framework.h"
#include "game/core/Log.h"
#include "game/data/SaveFile.h"
#include "game/data/setting/GameSetting.h"
#include "game/data/setting/SettingUtility.h"
#include "game/data/table/BoostUpgradeTable.h"
#include "game/data/table/GoldUpgradeTable.h"
#include "game/data/table/PowerUpgradeTable.h"
#include "game/entity/OnCoinCountChangedEventArgs.h"
#include "game/entity/OnGameFocusChangedEventArgs.h"
#include "platform/app/EventComponent.h"
#include "platform/app/ReferencePool.h"
#include "platform/engine/Application.h"
#include "platform/engine/DataFile.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <stdexcept>

namespace Game::GameSystem {
namespace {

std::vector<std::uint8_t> KeyOf(const std::string& deviceId) { return {deviceId.begin(), deviceId.end()}; }

// Unix time in whole seconds (UTC, rounded down).
double UtcNowSeconds() {
    using namespace std::chrono;
    return static_cast<double>(floor<seconds>(system_clock::now().time_since_epoch()).count());
}

// Queued through the framework's event manager; without one the event goes back to its pool.
void FireEvent(const void* sender, fw::GameEventArgs* e) {
    // The event is handed on exactly once, to the manager or back to the pool, so callers must not
    // touch it afterwards.
    if (auto* events = Framework::EventComponent())
        events->Fire(sender, e);
    else
        fw::ReferencePool::Release(e);
}

// Throws before a setter has stored anything, so the record is unchanged when the setting is
// missing.
int LevelsCount() {
    const GameSetting* setting = SettingUtility::GameSetting();
    if (!setting)
        throw std::logic_error(
            "GameDataSystem: the level number is checked against GameSetting, which is not loaded");
    return setting->LevelsCount();
}

} // namespace

GameDataSystem::GameDataSystem()
    : GameDataSystem(engine::Application::persistentDataPath() + "/save.dat",
                     KeyOf(engine::Application::deviceUniqueIdentifier())) {}

GameDataSystem::GameDataSystem(std::string path, std::vector<std::uint8_t> key, bool scrambleFile)
    : encryptionBytes(std::move(key)), saveFilePath(std::move(path)), scramble(scrambleFile) {
    if (scramble && encryptionBytes.empty())
        Log::Error("GameDataSystem: the device reports no identifier; " + saveFilePath +
                   " is kept unscrambled");
}

// Deleted without being disabled (the registry skips that while quitting): the engine must not
// call a listener into a deleted object.
GameDataSystem::~GameDataSystem() {
    engine::Application::RemoveFocusListener(focusListener);
    engine::Application::RemoveQuitListener(quitListener);
}

// With rows 1, 2 and 3, a value of 5 is stored as 3 and a value of 0 as 1.
void GameDataSystem::PowerLevel(int value) {
    persistenceData.powerLevel = Table::PowerUpgradeTable::ClampToRows(value);
}
void GameDataSystem::BoostLevel(int value) {
    persistenceData.boostLevel = Table::BoostUpgradeTable::ClampToRows(value);
}
void GameDataSystem::GoldLevel(int value) {
    persistenceData.goldLevel = Table::GoldUpgradeTable::ClampToRows(value);
}

void GameDataSystem::CoinNum(int value) {
    if (value == persistenceData.coinNum) return;
    // Until the next line runs, CoinNum() still returns the old count; the new one travels in the
    // event.
    FireEvent(this, GameEvent::OnCoinCountChangedEventArgs::Create(value));
    persistenceData.coinNum = value;
}

void GameDataSystem::Level(int value) {
    // An excessive value is dropped, not clamped: with a count of 5, setting 6 keeps the former
    // level.
    if (value > LevelsCount()) return;
    persistenceData.Level = value;
}

void GameDataSystem::PlayerCurrentLevel(int value) {
    if (value > LevelsCount()) return;
    persistenceData.PlayerCurrentLevel = value;
}

// Not a plain read: a missing level is inserted with 0, and that entry goes into the next save.
int GameDataSystem::GetHighestScore() {
    return persistenceData.HighestScore.try_emplace(persistenceData.PlayerCurrentLevel, 0).first->second;
}

// Replaces the entry without comparing, so a caller that wants to keep the best distance must
// check GetHighestScore first.
void GameDataSystem::SetHighestScore(int Score) {
    persistenceData.HighestScore[persistenceData.PlayerCurrentLevel] = Score;
}

// Only sets a flag, so several requests before one update cost a single write.
void GameDataSystem::SaveData() {
    autoSaveTimer = AutoSaveInterval;
    needSave = true;
}

void GameDataSystem::SaveDataImmediate() {
    // A new record carries -1, so the version has to be set before the record is written.
    persistenceData.dataVersion = SaveFileVersion;
    SaveFile::Write(saveFilePath, persistenceData, encryptionBytes, scramble);
}

// The launch count returns to 0 as well, so the next launch that loads this file counts as the
// first and sets a new first-launch time.
void GameDataSystem::ClearSaveData() {
    persistenceData = PersistenceData{};
    SaveDataImmediate();
}

// Called with the decoded record already in persistenceData and before its version is raised, so a
// conversion can edit the fields in place.
void GameDataSystem::OnUpgradeSaveFromOlderVersion(int /*oldVersion*/) {}

void GameDataSystem::SetAside(const std::string& why) {
    const std::string aside = saveFilePath + ".corrupt";
    std::string error;
    if (engine::DataFile::Move(saveFilePath, aside, error))
        Log::Error(saveFilePath + " cannot be read (" + why + "); moved aside to " + aside +
                   " and starting from a new record");
    else
        Log::Error(saveFilePath + " cannot be read (" + why + ") nor moved aside to " + aside + " (" + error +
                   "); starting from a new record");
}

void GameDataSystem::LoadData() {
    // Resetting first means that each early return below leaves a complete default record.
    persistenceData = PersistenceData{};
    // Saves interrupted by a dead process left their temporary files; the save itself is whole.
    engine::DataFile::RemoveStaleTemporaries(saveFilePath);
    try {
        auto bytes = engine::DataFile::ReadAll(saveFilePath);
        // No bytes to read is not an error: the default record stays and nothing is moved aside.
        if (!bytes) return;
        SaveFile::Parsed parsed = SaveFile::Decode(std::move(*bytes), encryptionBytes, scramble);
        for (const auto& warning : parsed.warnings)
            Log::Error(saveFilePath + ": " + warning);
        if (parsed.wasNull) return;
        persistenceData = std::move(parsed.record);
        // Any different number counts, higher or lower. The plain-text path skips the hook and
        // keeps the number it read until the next write.
        if (scramble && persistenceData.dataVersion != SaveFileVersion) {
            OnUpgradeSaveFromOlderVersion(persistenceData.dataVersion);
            persistenceData.dataVersion = SaveFileVersion;
        }
    } catch (const std::exception& e) {
        // The exception may come after the decoded record was stored, for instance from the
        // upgrade hook, so the defaults are restored here.
        persistenceData = PersistenceData{};
        SetAside(e.what());
    }
}

void GameDataSystem::OnEnable() {
    System::OnEnable();
    // Must precede the counting and time stamps below, because loading replaces the whole record.
    LoadData();
    persistenceData.gameLaunchTimes += 1;
    const double now = UtcNowSeconds();
    if (persistenceData.gameLaunchTimes == 1) persistenceData.firstLaunchGameUtcTimestamp = now;
    if (persistenceData.lastLeaveGameUtcTime < 0) persistenceData.lastLeaveGameUtcTime = now;
    autoSaveTimer = AutoSaveInterval;
    // Subscribed only after loading, so a focus loss cannot write an unloaded record over the
    // player's file.
    focusListener = engine::Application::AddFocusListener([this](bool isFocus) { OnFocusChanged(isFocus); });
    // Quitting skips the registry's disabling, so without this a window closed without a focus
    // loss first would lose up to a minute of progress.
    quitListener = engine::Application::AddQuitListener([this] { OnQuit(); });
    // Captures nothing and looks the system up when the command runs, so the callback does nothing
    // once the system is gone.
    DebugConsoleSystem::SetClearSaveData([] {
        if (auto* data = GameDataSystem::Get()) data->ClearSaveData();
    });
}

void GameDataSystem::OnUpdate(float elapseSeconds, float realElapseSeconds) {
    System::OnUpdate(elapseSeconds, realElapseSeconds);
    // A long frame counts as one second at most. The play timer is below 1 before the addition and
    // so below 2 after it, which is why one subtraction per update is enough.
    const float dt = std::min(elapseSeconds, 1.0f);
    updateTotalPlayTimeTimer += dt;
    if (updateTotalPlayTimeTimer >= 1.0f) {
        updateTotalPlayTimeTimer -= 1.0f;
        persistenceData.totalGameTime += 1;
    }
    autoSaveTimer -= dt;
    if (autoSaveTimer <= 0.0f) {
        autoSaveTimer = AutoSaveInterval;
        needSave = true;
    }
    if (needSave) {
        // Cleared before the write: if that throws, the next attempt waits for a new request or
        // the timer instead of repeating each frame.
        needSave = false;
        SaveDataImmediate();
    }
}

void GameDataSystem::OnFocusChanged(bool isFocus) {
    if (!isFocus) {
        // Set before the save so that the file holds this leave time.
        persistenceData.lastLeaveGameUtcTime = UtcNowSeconds();
        try {
            SaveDataImmediate();
        } catch (...) {
            // The others still hear of the focus change; the failed write reaches the caller.
            FireEvent(this, GameEvent::OnGameFocusChangedEventArgs::Create(isFocus));
            throw;
        }
    }
    FireEvent(this, GameEvent::OnGameFocusChangedEventArgs::Create(isFocus));
}

void GameDataSystem::OnQuit() {
    if (Available()) SaveDataImmediate();
}

void GameDataSystem::OnDisable() {
    System::OnDisable();
    // Both listeners are removed before the write, so an exception from it leaves no subscription
    // behind.
    engine::Application::RemoveFocusListener(focusListener);
    engine::Application::RemoveQuitListener(quitListener);
    focusListener = quitListener = 0;
    SaveDataImmediate();
}

} // namespace Game::GameSystem
