/*
 * Turns the player's settings into JSON text and back. Reading starts from a default record and
 * treats each field on its own: a value is stored only after passing its test, so a bad one costs
 * a warning and leaves the other fields alone. Only text without a JSON object at its root fails
 * as a whole.
 */
#include "game/data/PlayerSettings.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <stdexcept>

namespace Game {
namespace {

using Json = nlohmann::ordered_json;

void ReadVolume(const Json& root, const char* key, float& field, std::vector<std::string>& warnings) {
    const auto it = root.find(key);
    if (it == root.end()) return;
    // A value that is no number becomes NaN, which fails every comparison, so the one negated test
    // below catches both a wrong kind and a wrong range.
    const double v = it->is_number() ? it->get<double>() : std::nan("");
    if (!(v >= 0.0 && v <= 1.0)) {
        warnings.push_back("\"" + std::string(key) + "\" is not a volume from 0 to 1; using " +
                           std::to_string(field));
        return;
    }
    field = static_cast<float>(v);
}

void ReadInt(const Json& root, const char* key, int min, int max, int& field,
             std::vector<std::string>& warnings) {
    const auto it = root.find(key);
    if (it == root.end()) return;
    const double v = it->is_number() ? it->get<double>() : std::nan("");
    // 12.0 is accepted and 12.5 is not. The range test also keeps the later cast to int within
    // what an int can hold.
    if (!(v >= min && v <= max) || std::trunc(v) != v) {
        warnings.push_back("\"" + std::string(key) + "\" is not a whole number from " + std::to_string(min) +
                           " to " + std::to_string(max) + "; using " + std::to_string(field));
        return;
    }
    field = static_cast<int>(v);
}

} // namespace

// The ordered JSON type keeps insertion order, so the keys appear in the file in the order of
// these lines.
std::string PlayerSettingsFile::ToJson(const PlayerSettings& settings) {
    Json root;
    root["musicVolume"] = settings.musicVolume;
    root["effectsVolume"] = settings.effectsVolume;
    root["vibration"] = settings.vibration;
    root["quality"] = settings.quality;
    root["shiftTimingOffsetMs"] = settings.shiftTimingOffsetMs;
    return root.dump(2) + "\n";
}

PlayerSettingsFile::Parsed PlayerSettingsFile::FromJson(std::string_view text) {
    Json root;
    try {
        root = Json::parse(text);
    } catch (const Json::parse_error& e) {
        // Rethrown as a standard error so that callers need not know the JSON library.
        throw std::runtime_error(std::string("not JSON: ") + e.what());
    }
    if (!root.is_object()) throw std::runtime_error("the root is not a JSON object");
    Parsed parsed;
    PlayerSettings& s = parsed.settings;
    ReadVolume(root, "musicVolume", s.musicVolume, parsed.warnings);
    ReadVolume(root, "effectsVolume", s.effectsVolume, parsed.warnings);
    if (const auto it = root.find("vibration"); it != root.end()) {
        // Numbers are not converted: 1 or 0 gives a warning and keeps the default.
        if (it->is_boolean())
            s.vibration = it->get<bool>();
        else
            parsed.warnings.push_back(std::string("\"vibration\" is not true or false; using ") +
                                      (s.vibration ? "true" : "false"));
    }
    // The upper end of the quality index is the quality setting's business: the quality system
    // falls back to automatic for a level it does not have.
    ReadInt(root, "quality", PlayerSettings::QualityAuto, 99, s.quality, parsed.warnings);
    ReadInt(root, "shiftTimingOffsetMs", PlayerSettings::MinShiftTimingOffsetMs,
            PlayerSettings::MaxShiftTimingOffsetMs, s.shiftTimingOffsetMs, parsed.warnings);
    return parsed;
}

} // namespace Game
