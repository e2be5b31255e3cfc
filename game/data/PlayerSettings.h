#pragma once

#include <string>
#include <vector>

namespace Game {

// What the player chose on the settings panel. Kept in its own file ("settings.json" in the data
// folder), apart from the save, whose bytes stay as they are.
struct PlayerSettings {
    // The quality choice that lets the quality system pick and step down by itself.
    static constexpr int QualityAuto = -1;
    // The shift-timing offset's range, milliseconds.
    static constexpr int MinShiftTimingOffsetMs = -100;
    static constexpr int MaxShiftTimingOffsetMs = 200;

    float musicVolume = 0.8f;   // 0 … 1, the music group of the mixer
    float effectsVolume = 1.0f; // 0 … 1, the effects group
    bool vibration = true;      // a short buzz on every judged shift
    // QualityAuto, or the index of a quality level the player fixed (0 is the richest).
    int quality = QualityAuto;
    // ms the judgement looks back for touch latency: a press is judged where the pointer stood
    // this long before the press reached the game (negative: after).
    int shiftTimingOffsetMs = 0;

    bool operator==(const PlayerSettings&) const = default;
};

// The settings file's format: an indented JSON object with the keys "musicVolume",
// "effectsVolume", "vibration", "quality" and "shiftTimingOffsetMs".
class PlayerSettingsFile {
public:
    static std::string ToJson(const PlayerSettings& settings);

    struct Parsed {
        PlayerSettings settings;
        // One line per field that was of the wrong kind or out of range and kept its default.
        std::vector<std::string> warnings;
    };
    // Missing keys keep their defaults, unknown keys are ignored, and a field of the wrong kind
    // or out of range keeps its default with a warning. Throws std::runtime_error (what is
    // wrong) for text that is no JSON or a root that is no object.
    static Parsed FromJson(std::string_view text);
};

} // namespace Game
