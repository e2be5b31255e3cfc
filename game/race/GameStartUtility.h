#pragma once

#include "platform/task/Task.h"

namespace Game {

// The steps of the start-up, each an awaitable routine, run by ProcedureLaunch in this order:
// StartLoadAsync = InitResourceAsync, the player data, GameVariantLoadAsync, GameStartUpAsync
// (entity and UI groups, the settings, LoadTables, the global systems, the black mask).
//
// Every step fails with a message that names what is missing or broken (the asset path for files)
// instead of waiting: the resource loads always answer, and an answer without an asset is an error
// here.
class GameStartUtility {
public:
    // The sound set and the sound setting, relative to the game folder.
    static constexpr const char* SoundSetPath = "Sound/SoundSet.asset";
    static constexpr const char* SoundSettingPath = "Sound/SoundSetting.asset";

    static task::Task<void> StartLoadAsync();
    // Our resource component needs no preparation (the editor's resource mode and the packed
    // resources of a phone build do not exist here): it finishes at once once the launch scene has
    // its resource component, and fails when it has none.
    static task::Task<void> InitResourceAsync();
    static task::Task<void> GameVariantLoadAsync();
    static task::Task<void> GameStartUpAsync();
    // "Table/BoostUpgrade.bytes", then power, then gold: loaded, parsed and unloaded in turn.
    static task::Task<void> LoadTables();
};

} // namespace Game
