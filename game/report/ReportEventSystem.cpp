/*
 * Turns game moments into analytics events through one shared EventWriter. OnEnable starts the
 * SDKs, and each report method then opens an event, adds its own parameters as text and flushes it
 * before returning. Because the writer holds a single event, reports must not be nested or
 * interleaved. All of them need GameDataSystem, since StartWrite throws without it.
 */
#include "game/report/ReportEventSystem.h"

#include "game/car/ShiftType.h"
#include "game/core/GameLogicException.h"
#include "game/data/GameDataSystem.h"
#include "game/data/UpgradeType.h"
#include "game/data/setting/ReportSetting.h"
#include "game/data/setting/SettingUtility.h"
#include "game/report/ReportEventName.h"
#include "game/report/ReportParameterName.h"
#include "platform/engine/Application.h"
#include "platform/engine/SystemInfo.h"
#include "platform/sdk/AttributionSdk.h"
#include "platform/sdk/SocialSdk.h"

#include <charconv>

namespace Game::Report {
namespace {

using P = ReportParameterName;
using N = ReportEventName;

// A float as general decimal text, the shortest that reads back the same ("0.5", "0.125").
std::string General(float value) {
    // The text is not null-terminated, so the string is built from the returned end pointer. The
    // shortest form of a float fits well within 32 characters. Shortest may mean scientific:
    // 100000 becomes "1e+05", one character less than "100000".
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

// The player's total round count as text, read when the parameter is added, so a report carries
// the count as it stands at that moment.
std::string Games() {
    const auto* data = GameSystem::GameDataSystem::Get();
    if (!data) throw GameLogicException("ReportEventSystem 需要 GameDataSystem");
    return std::to_string(data->TotalRoundNum());
}

const char* ShiftName(Car::ShiftType type) {
    // With no default label, compilers can warn when a new shift type lacks a case. Until one is
    // added, such a value is reported as "NotReady" by the return below.
    switch (type) {
    case Car::ShiftType::Good:
        return "Good";
    case Car::ShiftType::Late:
        return "Late";
    case Car::ShiftType::Perfect:
        return "Perfect";
    case Car::ShiftType::NotReady:
        break;
    }
    return "NotReady";
}

} // namespace

void ReportEventSystem::OnEnable() {
    System::OnEnable();
    const ReportSetting* setting = SettingUtility::ReportSetting();
    // Tested before any SDK call, so a missing setting leaves both SDKs untouched.
    if (!setting) throw GameLogicException("ReportEventSystem: ReportSetting is not loaded");
    sdk::AttributionSdk::Init(setting->AttributionDevKeyAndroid(), engine::Application::identifier());
    sdk::AttributionSdk::Start();
    sdk::SocialSdk::Init();
    // The device identifier is also the save file's key: what the stand-ins store is its hash.
    sdk::AttributionSdk::HashParameter(P::DeviceId);
    // StartWrite puts DeviceId into every event, so hashing is registered for both SDKs here,
    // ahead of the first report.
    sdk::SocialSdk::HashParameter(P::DeviceId);
}

void ReportEventSystem::ReportGameLaunch() {
    const auto* data = GameSystem::GameDataSystem::Get();
    if (!data) throw GameLogicException("ReportEventSystem 需要 GameDataSystem");
    // The registration event belongs to the first launch alone: a count of 1 sends it, while 0, 2
    // or more send nothing. The counter must therefore already include the current launch when
    // this is called.
    if (data->GameLaunchTimes() != 1) return;
    writer.StartWrite(N::Register);
    writer.AddParameter(P::ComputeShaderSupport, engine::SystemInfo::supportsComputeShaders() ? "1" : "0");
    writer.FlushEvent();
}

void ReportEventSystem::ReportLoginLoadingTime(std::int64_t loadMilliSeconds) {
    writer.StartWrite(N::StartLoadingTime);
    writer.AddParameter(P::LoadTime, std::to_string(loadMilliSeconds));
    writer.FlushEvent();
}

void ReportEventSystem::ReportLevelLoadingTime(std::int64_t loadMilliSeconds, int level) {
    writer.StartWrite(N::LevelLoadingTime);
    writer.AddParameter(P::LoadTime, std::to_string(loadMilliSeconds));
    writer.AddParameter(P::Level, std::to_string(level));
    writer.AddParameter(P::Games, Games());
    writer.FlushEvent();
}

// RaceStartHandleSystem::StartGame calls this at the first touch, before the countdown, so it
// counts races begun, whether or not they are finished.
void ReportEventSystem::ReportLevelStart(int level) {
    writer.StartWrite(N::RaceStart);
    writer.AddParameter(P::Level, std::to_string(level));
    writer.AddParameter(P::Games, Games());
    writer.FlushEvent();
}

void ReportEventSystem::ReportRaceResult(int level, int levelFPS, float levelGameLength,
                                         float playerProgress) {
    writer.StartWrite(N::RaceResult);
    writer.AddParameter(P::Level, std::to_string(level));
    writer.AddParameter(P::LevelFPS, std::to_string(levelFPS));
    // The two floats go through General, so a progress of 0.5 is sent as "0.5" rather than the
    // "0.500000" that std::to_string would give.
    writer.AddParameter(P::GameLength, General(levelGameLength));
    writer.AddParameter(P::PlayerProgress, General(playerProgress));
    writer.AddParameter(P::Games, Games());
    writer.FlushEvent();
}

void ReportEventSystem::ReportEvaluationFinished(int level, int coinsGet, int coinsTotal) {
    writer.StartWrite(N::FinishEvaluation);
    writer.AddParameter(P::Level, std::to_string(level));
    writer.AddParameter(P::levelCoin, std::to_string(coinsGet));
    writer.AddParameter(P::totalCoin, std::to_string(coinsTotal));
    writer.FlushEvent();
}

void ReportEventSystem::ReportPlayerShiftOperation(int level, Car::ShiftType result) {
    writer.StartWrite(N::ShiftOperation);
    writer.AddParameter(P::Level, std::to_string(level));
    writer.AddParameter(P::result, ShiftName(result));
    writer.FlushEvent();
}

// The pointer is used further down without a test of its own: StartWrite asks for the same system
// and throws when it is null, so the later lines run only with a record present. Keep StartWrite
// ahead of that use.
void ReportEventSystem::ReportNO2Operation(const std::string& result, float n2o) {
    const auto* data = GameSystem::GameDataSystem::Get();
    writer.StartWrite(N::N2OOperation);
    writer.AddParameter(P::result, result);
    writer.AddParameter(P::N2O, General(n2o));
    writer.AddParameter(P::Games, Games());
    // The level goes under FbLevel here, not under Level as in the other race reports.
    writer.AddParameter(P::FbLevel, std::to_string(data->PlayerCurrentLevel()));
    writer.FlushEvent();
}

// The stage number comes from TutorialGuideSystem, 0 for the first shift and 1 for NO2, and
// ReportTutorialGuideFinish uses the same numbering.
void ReportEventSystem::ReportEnterTutorialGuideTrigger(int stage) {
    writer.StartWrite(N::GuideStart);
    writer.AddParameter(P::Stage, std::to_string(stage));
    writer.FlushEvent();
}

void ReportEventSystem::ReportTutorialGuideFinish(int stage) {
    writer.StartWrite(N::GuideEnd);
    writer.AddParameter(P::Stage, std::to_string(stage));
    writer.FlushEvent();
}

// Both numbers describe the state after the purchase, so call this once the level and coins have
// been updated.
void ReportEventSystem::ReportUpgrade(int LevelAfterUpgrade, int CoinsLeft, UpgradeType type) {
    writer.StartWrite(N::Upgrade);
    writer.AddParameter(P::LevelAfterUpgrade, std::to_string(LevelAfterUpgrade));
    writer.AddParameter(P::CoinsLeft, std::to_string(CoinsLeft));
    // The temporary string lives until the AddParameter call ends, which is long enough for the
    // view it is passed as.
    writer.AddParameter(P::UpgradeType, std::string(NameOf(type)));
    writer.FlushEvent();
}

} // namespace Game::Report
