#pragma once

namespace Game::Data {

// Registers the setting records of player data and tables with the asset database: GameSetting,
// ReportSetting, QualitySetting. Call once at start-up (and in tools) before loading them.
void RegisterAssetTypes();

} // namespace Game::Data
