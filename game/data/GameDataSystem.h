#pragma once

#include "game/core/System.h"
#include "game/data/PersistenceData.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Game::GameSystem {

// The one place where the player's progress lives. It holds the record in memory, loads it from
// "save.dat" in the data folder when it is registered, and writes it back every 60 s of scaled game
// time, when the application loses focus, when the system is disabled, when the application quits
// and on request. Everything else reads and changes progress through its properties.
//
// The file never holds half a record: each write goes through a temporary file that is flushed and
// renamed over it. A file that cannot be read (not ours, damaged, from another device) is moved
// aside to "save.dat.corrupt" and logged before the fresh record is used, so the next save does not
// destroy the only copy.
class GameDataSystem final : public System<GameDataSystem> {
public:
    static constexpr std::int32_t SaveFileVersion = 1;
    // Seconds of scaled game time between automatic saves.
    static constexpr float AutoSaveInterval = 60.0f;

    // What the next launch would read, with the current record: for tools and tests.
    const PersistenceData& Data() const { return persistenceData; }
    const std::string& SaveFilePath() const { return saveFilePath; }

    std::uint32_t TotalGameTime() const { return persistenceData.totalGameTime; }
    std::uint32_t GameLaunchTimes() const { return persistenceData.gameLaunchTimes; }
    double FirstLaunchGameUtcTimestamp() const { return persistenceData.firstLaunchGameUtcTimestamp; }
    double LastLeaveGameUtcTime() const { return persistenceData.lastLeaveGameUtcTime; }

    int QualityLevel() const { return persistenceData.qualityLevel; }
    void QualityLevel(int value) { persistenceData.qualityLevel = value; }
    int TotalRoundNum() const { return persistenceData.TotalRoundNum; }
    void TotalRoundNum(int value) { persistenceData.TotalRoundNum = value; }
    bool IsFirstRace() const { return persistenceData.IsFirstRace; }
    void IsFirstRace(bool value) { persistenceData.IsFirstRace = value; }

    // Upgrade levels are row ids of their tables: a value without a row is stored as the highest
    // row id below it (the lowest id when there is none below), so a table with gaps never gets a
    // level it cannot look up.
    int PowerLevel() const { return persistenceData.powerLevel; }
    void PowerLevel(int value);
    int BoostLevel() const { return persistenceData.boostLevel; }
    void BoostLevel(int value);
    int GoldLevel() const { return persistenceData.goldLevel; }
    void GoldLevel(int value);

    // A new value first fires OnCoinCountChangedEventArgs with it, then is stored; the same value
    // fires nothing.
    int CoinNum() const { return persistenceData.coinNum; }
    void CoinNum(int value);

    // Values above GameSetting's LevelsCount are ignored. Throws std::logic_error when the game
    // setting is not loaded.
    int Level() const { return persistenceData.Level; }
    void Level(int value);
    int PlayerCurrentLevel() const { return persistenceData.PlayerCurrentLevel; }
    void PlayerCurrentLevel(int value);

    // The saved variant's name; empty when the file held null.
    std::string VariantName() const { return persistenceData.variantName.value_or(std::string()); }
    void VariantName(std::string value) { persistenceData.variantName = std::move(value); }
    int VariantVersion() const { return persistenceData.variantVersion; }
    void VariantVersion(int value) { persistenceData.variantVersion = value; }

    // The best distance of PlayerCurrentLevel; a level without one gets an entry of 0.
    int GetHighestScore();
    void SetHighestScore(int Score);
    void IncreaseCoin(int count) { CoinNum(persistenceData.coinNum + count); }

    // Asks for a save at the next update (and restarts the auto-save timer).
    void SaveData();
    // Writes the file now. Throws when the file cannot be written (the caller's frame logs it).
    void SaveDataImmediate();
    // A new default record, written at once (the debug console's clear command).
    void ClearSaveData();

    // The engine's focus notification: a loss records the leave time and saves at once; both
    // then fire OnGameFocusChangedEventArgs.
    void OnFocusChanged(bool isFocus);

    ~GameDataSystem() override;

    void OnEnable() override;
    void OnUpdate(float elapseSeconds, float realElapseSeconds) override;
    void OnDisable() override;

    // The upgrade hook for saves of older versions; nothing to convert in version 1.
    void OnUpgradeSaveFromOlderVersion(int oldVersion);

private:
    friend class Game::SystemBase;
    // The data folder's "save.dat", scrambled with the device's identifier.
    GameDataSystem();
    // Tests and tools: any file and key. `scramble` false is the editor's plain-text path.
    GameDataSystem(std::string saveFilePath, std::vector<std::uint8_t> encryptionBytes, bool scramble = true);

    void LoadData();
    // Moves an unreadable save aside and logs why.
    void SetAside(const std::string& why);
    void OnQuit();

    const std::vector<std::uint8_t> encryptionBytes;
    const std::string saveFilePath;
    const bool scramble;
    bool needSave = false;
    float autoSaveTimer = AutoSaveInterval;
    float updateTotalPlayTimeTimer = 0;
    PersistenceData persistenceData;
    int focusListener = 0;
    int quitListener = 0;
};

} // namespace Game::GameSystem
