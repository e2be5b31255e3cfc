#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace Game {

// The player's progress as the save file holds it. The fields are in the file's key order; a new
// record holds the defaults of a first launch.
struct PersistenceData {
    std::int32_t dataVersion = -1;
    std::int32_t variantVersion = 0;
    // May be absent (JSON null in the file); kept so, so a record is written back as it was read.
    std::optional<std::string> variantName = std::string("Default");
    // Whole seconds of play over all runs.
    std::uint32_t totalGameTime = 0;
    std::uint32_t gameLaunchTimes = 0;
    // Unix time, whole seconds.
    double firstLaunchGameUtcTimestamp = 0;
    // Unix time, whole seconds, of the last focus loss; -1 = never.
    double lastLeaveGameUtcTime = -1;
    std::int32_t qualityLevel = 0;
    // Upgrade levels: row ids of the upgrade tables.
    std::int32_t powerLevel = 1;
    std::int32_t boostLevel = 1;
    std::int32_t goldLevel = 1;
    std::int32_t coinNum = 0;
    std::int32_t PlayerCurrentLevel = 0;
    // Highest level unlocked.
    std::int32_t Level = 0;
    bool IsFirstRace = true;
    // Best distance in whole metres, by level number.
    std::map<std::int32_t, std::int32_t> HighestScore;
    std::int32_t TotalRoundNum = 0;

    bool operator==(const PersistenceData&) const = default;
};

} // namespace Game
