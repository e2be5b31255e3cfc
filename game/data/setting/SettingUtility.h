#pragma once

#include "platform/task/Task.h"

#include <memory>

namespace Game {
class GameSetting;
namespace Report {
class ReportSetting;
}
namespace Quality {
class QualitySetting;
}

// The three setting assets, loaded once at start-up and read everywhere. Each is null until it has
// loaded (and stays null when its asset is missing or of another kind).
class SettingUtility {
public:
    static constexpr const char* GameSettingPath = "Setting/GameSetting.asset";
    static constexpr const char* ReportSettingPath = "Setting/ReportSetting.asset";
    static constexpr const char* QualitySettingPath = "Setting/QualitySetting.asset";

    // Starts the three loads together (relative paths, through the variant overrides), waits for
    // all three, then sets the properties in the order game, report, quality. A load that fails is
    // logged by the resource utility and leaves its property null.
    static task::Task<void> LoadSettingsAsync();

    static const Game::GameSetting* GameSetting() { return gameSetting.get(); }
    static const Report::ReportSetting* ReportSetting() { return reportSetting.get(); }
    static const Quality::QualitySetting* QualitySetting() { return qualitySetting.get(); }

    // Tests and tools set them directly; null empties one.
    static void SetGameSetting(std::shared_ptr<const Game::GameSetting> setting) {
        gameSetting = std::move(setting);
    }
    static void SetReportSetting(std::shared_ptr<const Report::ReportSetting> setting) {
        reportSetting = std::move(setting);
    }
    static void SetQualitySetting(std::shared_ptr<const Quality::QualitySetting> setting) {
        qualitySetting = std::move(setting);
    }

private:
    static inline std::shared_ptr<const Game::GameSetting> gameSetting;
    static inline std::shared_ptr<const Report::ReportSetting> reportSetting;
    static inline std::shared_ptr<const Quality::QualitySetting> qualitySetting;
};

} // namespace Game
