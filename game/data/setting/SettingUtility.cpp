/*
 * Loads the three setting assets at the same time and publishes them through SettingUtility's
 * static pointers.
 */
#include "game/data/setting/SettingUtility.h"

#include "game/core/ResourceUtility.h"
#include "game/data/setting/GameSetting.h"
#include "game/data/setting/QualitySetting.h"
#include "game/data/setting/ReportSetting.h"

namespace Game {

task::Task<void> SettingUtility::LoadSettingsAsync() {
    // Tasks start at once: the three loads run side by side.
    auto game = ResourceUtility::LoadAssetAsync<const Game::GameSetting>(GameSettingPath, true);
    auto report = ResourceUtility::LoadAssetAsync<const Report::ReportSetting>(ReportSettingPath, true);
    auto quality = ResourceUtility::LoadAssetAsync<const Quality::QualitySetting>(QualitySettingPath, true);
    auto gameResult = co_await game;
    auto reportResult = co_await report;
    auto qualityResult = co_await quality;
    // Stored only after the last await, so nothing suspends between the three assignments; code
    // that runs while a load is pending still sees the old value of all three.
    gameSetting = std::move(gameResult);
    reportSetting = std::move(reportResult);
    qualitySetting = std::move(qualityResult);
}

} // namespace Game
