/*
 * Registers the setting record types with the asset database and attaches the checks that judge
 * the content of tables and settings. A check gets a loaded asset with its path and returns fault
 * messages, so an empty vector means the asset passed. Two of them look beyond the asset itself:
 * tables are parsed through UpgradeTables, and the level count is compared with the scene files
 * that exist.
 */
#include "game/data/DataAssetTypes.h"

#include "game/data/setting/GameSetting.h"
#include "game/data/setting/QualitySetting.h"
#include "game/data/setting/ReportSetting.h"
#include "game/data/table/UpgradeTables.h"
#include "platform/asset/AssetChecks.h"
#include "platform/asset/AssetDatabase.h"
#include "platform/asset/AssetFile.h"
#include "platform/asset/AssetPath.h"
#include "platform/asset/TypeRegistry.h"

#include <exception>
#include <string>
#include <vector>

namespace Game::Data {
namespace {

constexpr std::string_view kTableFolder = "Assets/Game/Table/";

// Our own tables must parse and run 1, 2, 3, ... (a gap would let an upgrade level point at no
// row); other binary assets are not tables.
std::vector<std::string> CheckTable(const asset::BinaryAsset& table, std::string_view path) {
    // A path shorter than the folder name is compared whole and simply does not match, so substr
    // cannot throw here.
    if (path.substr(0, kTableFolder.size()) != kTableFolder) return {};
    std::string name(path.substr(kTableFolder.size()));
    // "Assets/Game/Table/Abc.bytes" becomes "Abc", the name UpgradeTables is asked for.
    if (const auto dot = name.rfind(".bytes"); dot != std::string::npos) name.erase(dot);
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(table.bytes.data());
    try {
        if (!Table::UpgradeTables::Parse(name, {bytes, table.bytes.size()}))
            return {"no upgrade table is called " + name};
    } catch (const std::exception& e) {
        // A parse exception becomes a fault message, so a damaged table is reported like any other
        // fault.
        return {e.what()};
    }
    if (std::string gap = Table::UpgradeTables::IdRunError(name); !gap.empty()) return {gap};
    return {};
}

std::string LevelScenePath(int level) { return "Assets/Game/Scene/Lv" + std::to_string(level) + ".scene"; }

// levelsCount is the last level's number: levels 0 to levelsCount must exist, and the one after
// it must not (a level nobody can reach is a level the count forgot).
std::vector<std::string> CheckGameSetting(const GameSetting& setting, std::string_view) {
    // Must come first: with -1 the loop below would not run and the last test would look at Lv0.
    if (setting.levelsCount < 0)
        return {"levelsCount: " + std::to_string(setting.levelsCount) + " is negative"};
    std::vector<std::string> faults;
    // With levelsCount 2, Lv0, Lv1 and Lv2 must exist and Lv3 must not.
    for (int level = 0; level <= setting.levelsCount; ++level)
        if (!asset::AssetFile::Exists(LevelScenePath(level)))
            faults.push_back("levelsCount: " + std::to_string(setting.levelsCount) + " but " +
                             LevelScenePath(level) + " is missing");
    if (asset::AssetFile::Exists(LevelScenePath(setting.levelsCount + 1)))
        faults.push_back("levelsCount: " + std::to_string(setting.levelsCount) + " leaves " +
                         LevelScenePath(setting.levelsCount + 1) + " out of the game");
    return faults;
}

std::vector<std::string> CheckQualitySetting(const Quality::QualitySetting& setting, std::string_view) {
    std::vector<std::string> faults;
    if (setting.configs.empty()) faults.push_back("configs: no quality level");
    for (std::size_t i = 0; i < setting.configs.size(); ++i) {
        const auto& c = setting.configs[i];
        const std::string field = "configs[" + std::to_string(i) + "].";
        if (c.targetFrameRate < 1) faults.push_back(field + "targetFrameRate: must be at least 1");
        if (c.resolution < 1) faults.push_back(field + "resolution: must be at least 1");
    }
    // The negated comparison also reports a NaN, for which "<= 0" would be false.
    if (!(setting.qualityDegradeCheckTimeThreshold > 0))
        faults.push_back("qualityDegradeCheckTimeThreshold: must be above 0");
    return faults;
}

} // namespace

void RegisterAssetTypes() {
    // Guards the checks alone: a repeated call registers the records again but does not attach a
    // second copy of each check.
    static bool registered = false;
    asset::TypeRegistry::RegisterRecord<GameSetting>("GameSetting");
    asset::TypeRegistry::RegisterRecord<Report::ReportSetting>("ReportSetting");
    asset::TypeRegistry::RegisterRecord<Quality::QualitySetting>("QualitySetting");
    if (registered) return;
    registered = true;
    asset::AssetChecks::Register<asset::BinaryAsset>(&CheckTable);
    asset::AssetChecks::Register<GameSetting>(&CheckGameSetting);
    asset::AssetChecks::Register<Quality::QualitySetting>(&CheckQualitySetting);
}

} // namespace Game::Data
