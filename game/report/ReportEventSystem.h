#pragma once

#include "game/core/System.h"
#include "game/report/EventWriter.h"

#include <cstdint>
#include <string>

namespace Game {
enum class UpgradeType : std::int32_t;
namespace Car {
enum class ShiftType;
}
} // namespace Game

namespace Game::Report {

// The analytics reports: one operation per event, each sent at once with the same name and
// parameters to the attribution SDK and the social SDK. Enabling initialises both SDKs from
// ReportSetting (which start-up loads before) and the application's identifier.
class ReportEventSystem final : public System<ReportEventSystem> {
public:
    void OnEnable() override;

    // Sent on the first launch only (launch count exactly 1).
    void ReportGameLaunch();
    void ReportLoginLoadingTime(std::int64_t loadMilliSeconds);
    void ReportLevelLoadingTime(std::int64_t loadMilliSeconds, int level);
    void ReportLevelStart(int level);
    // `levelGameLength` in seconds; `playerProgress` the progress fraction.
    void ReportRaceResult(int level, int levelFPS, float levelGameLength, float playerProgress);
    void ReportEvaluationFinished(int level, int coinsGet, int coinsTotal);
    void ReportPlayerShiftOperation(int level, Car::ShiftType result);
    // `result` "Release" when NO2 switches on, "Press" when it switches off; `n2o` = amount ÷
    // capacity.
    void ReportNO2Operation(const std::string& result, float n2o);
    void ReportEnterTutorialGuideTrigger(int stage);
    void ReportTutorialGuideFinish(int stage);
    void ReportUpgrade(int LevelAfterUpgrade, int CoinsLeft, UpgradeType type);

    const EventWriter& Writer() const { return writer; }

private:
    friend class Game::SystemBase;
    ReportEventSystem() = default;

    EventWriter writer;
};

// Registers AdvertisementSetting with the asset database; once at start-up (and in tools).
void RegisterAssetTypes();

} // namespace Game::Report
