/*
 * Keeps one settings value in memory and pushes accepted changes outward. The setters all go
 * through SetSettings, which brings the value into range, drops it if nothing differs, stores it
 * and calls Changed; that sets the mixer volumes, writes the file and fires the event. OnEnable
 * takes the opposite path, from file to memory to mixer, and neither writes nor fires.
 */
#include "game/data/PlayerSettingsSystem.h"

#include "game/core/Framework.h"
#include "game/core/Log.h"
#include "game/entity/OnPlayerSettingsChangedEventArgs.h"
#include "platform/app/EventComponent.h"
#include "platform/engine/Application.h"
#include "platform/engine/AudioMixer.h"
#include "platform/engine/DataFile.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <utility>

namespace Game::GameSystem {

namespace {
// NaN and both infinities become 1, full volume, because std::clamp alone would let NaN through.
// Finite values are clamped: 1.4 gives 1 and -0.2 gives 0.
float Volume(float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 1.0f; }
} // namespace

PlayerSettingsSystem::PlayerSettingsSystem()
    : PlayerSettingsSystem(engine::Application::persistentDataPath() + "/" + FileName) {}

PlayerSettingsSystem::PlayerSettingsSystem(std::string path) : filePath(std::move(path)) {}

void PlayerSettingsSystem::OnEnable() {
    System::OnEnable();
    Load();
    ApplyVolumes();
}

void PlayerSettingsSystem::Load() {
    // Starting from the defaults means that the early return and the failure path below need not
    // touch settings again.
    settings = PlayerSettings{};
    engine::DataFile::RemoveStaleTemporaries(filePath);
    std::string why;
    try {
        const auto bytes = engine::DataFile::ReadAll(filePath);
        if (!bytes) return; // first launch: the defaults, written at the first change
        const std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
        PlayerSettingsFile::Parsed parsed = PlayerSettingsFile::FromJson(text);
        for (const auto& warning : parsed.warnings)
            Log::Error(filePath + ": " + warning);
        // Reached only when parsing did not throw, so a failed file never leaves settings half
        // filled.
        settings = parsed.settings;
        return;
    } catch (const std::exception& e) {
        why = e.what();
    }
    const std::string aside = filePath + ".corrupt";
    std::string error;
    if (engine::DataFile::Move(filePath, aside, error))
        Log::Error(filePath + " cannot be read (" + why + "); moved aside to " + aside +
                   " and using the default settings");
    else
        Log::Error(filePath + " cannot be read (" + why + ") nor moved aside (" + error +
                   "); using the default settings");
}

void PlayerSettingsSystem::ApplyVolumes() const {
    engine::AudioMixer::SetGroupVolume(engine::AudioGroup::Music, settings.musicVolume);
    engine::AudioMixer::SetGroupVolume(engine::AudioGroup::Effects, settings.effectsVolume);
}

void PlayerSettingsSystem::SetSettings(PlayerSettings value) {
    value.musicVolume = Volume(value.musicVolume);
    value.effectsVolume = Volume(value.effectsVolume);
    // Only the lower end is bounded here; the number of quality levels is not consulted.
    value.quality = std::max(value.quality, PlayerSettings::QualityAuto);
    value.shiftTimingOffsetMs = std::clamp(value.shiftTimingOffsetMs, PlayerSettings::MinShiftTimingOffsetMs,
                                           PlayerSettings::MaxShiftTimingOffsetMs);
    // Compared after clamping: with musicVolume at 1, a request for 1.5 becomes 1 and, if nothing
    // else differs, ends here without a write or an event.
    if (value == settings) return;
    settings = value;
    Changed();
}

// One field changed, under SetSettings' rules.
template <class T>
void PlayerSettingsSystem::SetField(T PlayerSettings::*field, T value) {
    PlayerSettings next = settings;
    next.*field = value;
    SetSettings(next);
}

void PlayerSettingsSystem::SetMusicVolume(float volume) { SetField(&PlayerSettings::musicVolume, volume); }
void PlayerSettingsSystem::SetEffectsVolume(float volume) {
    SetField(&PlayerSettings::effectsVolume, volume);
}
void PlayerSettingsSystem::SetVibration(bool on) { SetField(&PlayerSettings::vibration, on); }
void PlayerSettingsSystem::SetQuality(int quality) { SetField(&PlayerSettings::quality, quality); }
void PlayerSettingsSystem::SetShiftTimingOffsetMs(int ms) {
    SetField(&PlayerSettings::shiftTimingOffsetMs, ms);
}

void PlayerSettingsSystem::Changed() {
    ApplyVolumes();
    const std::string text = PlayerSettingsFile::ToJson(settings);
    try {
        engine::DataFile::WriteAtomically(
            filePath, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
    } catch (const std::exception& e) {
        Log::Error(std::string("the settings are kept for this run only: ") + e.what());
    }
    // Fired after the write attempt whether or not it succeeded, since settings and the mixer
    // already hold the new values. With no event component the change still stands, unannounced.
    if (auto* events = Framework::EventComponent())
        events->Fire(this, GameEvent::OnPlayerSettingsChangedEventArgs::Create());
}

} // namespace Game::GameSystem
