#pragma once

#include "game/core/System.h"
#include "game/data/PlayerSettings.h"

#include <string>

namespace Game::GameSystem {

// The player's settings: loaded from "settings.json" in the data folder when the system is
// registered, applied to the mixer's music and effects volumes at once, and written back
// (atomically, through a flushed temporary file) on every change. The quality system, the
// gearbox's judgement and the shift vibration read them from here when they need them; a change
// also fires OnPlayerSettingsChangedEventArgs.
//
// A file that cannot be read is logged with its path and the reason, moved aside to
// "settings.json.corrupt", and the defaults are used; a single bad field keeps only that field's
// default. A write that fails is logged and the settings stay in force for this run.
class PlayerSettingsSystem final : public System<PlayerSettingsSystem> {
public:
    static constexpr const char* FileName = "settings.json";

    const PlayerSettings& Settings() const { return settings; }
    const std::string& FilePath() const { return filePath; }

    // Each stores the value (volumes clamped to 0 … 1, the offset to its range, the quality to
    // QualityAuto or a level index), applies it, writes the file and fires the change event.
    // Setting the value the player already has does nothing.
    void SetMusicVolume(float volume);
    void SetEffectsVolume(float volume);
    void SetVibration(bool on);
    void SetQuality(int quality);
    void SetShiftTimingOffsetMs(int ms);
    // All at once (the panel's "reset"), with the same rules.
    void SetSettings(PlayerSettings value);

    // The offset in seconds, for the gearbox.
    float ShiftTimingOffsetSeconds() const {
        return static_cast<float>(settings.shiftTimingOffsetMs) / 1000.0f;
    }

    void OnEnable() override;

private:
    friend class Game::SystemBase;
    // The data folder's settings.json.
    PlayerSettingsSystem();
    // Tests and tools: any file.
    explicit PlayerSettingsSystem(std::string filePath);

    void Load();
    void ApplyVolumes() const;
    void Changed();
    template <class T>
    void SetField(T PlayerSettings::*field, T value);

    const std::string filePath;
    PlayerSettings settings;
};

} // namespace Game::GameSystem
