/*
 * Holds the key strings that analytics events attach their values to, as compile-time constants
 * that need no instance. An identifier and its text often differ: GameLaunchTimes is sent as
 * "TotalLoginTimes" and totalCoin as "sun_coin". The text is what leaves the game, so a constant
 * can be renamed freely, while changing a string starts a new parameter on the receiving side.
 */
#pragma once

namespace Game::Report {

// The analytics parameter keys, as the services know them.
struct ReportParameterName {
    static constexpr const char* GameLaunchTimes = "TotalLoginTimes";
    static constexpr const char* TotalGameSeconds = "TotalGameLength";
    static constexpr const char* DeviceId = "DeviceID";
    static constexpr const char* Version = "Version";
    static constexpr const char* ComputeShaderSupport = "ComputeShaderSupport";
    static constexpr const char* GameVariantName = "GameVariantName";
    // A key like its neighbours, separate from the empty struct of the same name declared after
    // this one.
    static constexpr const char* RewardAdLocate = "RwType";
    static constexpr const char* LoadTime = "LoadTime";
    static constexpr const char* Level = "Level";
    static constexpr const char* PlayerProgress = "player_progress";
    static constexpr const char* GameLength = "level_gamelength";
    static constexpr const char* LevelFPS = "level_fps";
    static constexpr const char* levelCoin = "level_coin";
    static constexpr const char* totalCoin = "sun_coin";
    static constexpr const char* gameState = "state";
    static constexpr const char* result = "result";
    // Keys the events use without a constant of their own.
    static constexpr const char* Games = "Games";
    static constexpr const char* N2O = "n2o";
    // Distinct from Level above, whose text is "Level".
    static constexpr const char* FbLevel = "fb_level";
    static constexpr const char* Stage = "Stage";
    static constexpr const char* LevelAfterUpgrade = "LevelAfterUpgrade";
    static constexpr const char* CoinsLeft = "CoinsLeft";
    static constexpr const char* UpgradeType = "UpgradeType";
    static constexpr const char* ABTest = "ABTest";
};

// Placement names of reward ads; none are defined yet.
struct RewardAdLocate {};

} // namespace Game::Report
