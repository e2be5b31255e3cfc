/*
 * Turns a save record into JSON text and back, with an optional XOR pass between the text and the
 * file's bytes. Saving runs AppendJson, Scramble and the atomic write; Decode runs Scramble and
 * then FromJson on bytes the caller supplies. The writer and the reader list the fields by hand
 * under the same key names, so a new field needs a line in both: left out of either, it is back at
 * its default after a reload. A field of the wrong kind stops the read, except that bad
 * HighestScore entries are dropped with a warning.
 */
#include "game/data/SaveFile.h"

#include "platform/engine/DataFile.h"
#include "platform/engine/JsonText.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace Game {
namespace {

using Json = nlohmann::ordered_json;

[[noreturn]] void Wrong(std::string_view key, std::string_view what) {
    throw std::runtime_error("\"" + std::string(key) + "\" " + std::string(what));
}

// A whole number in [min, max] in any JSON number form ("3", "3.0", "3e0").
template <class Int>
bool ToInt(const Json& value, Int& out) {
    constexpr double min = static_cast<double>(std::numeric_limits<Int>::min());
    constexpr double max = static_cast<double>(std::numeric_limits<Int>::max());
    if (value.is_number_integer() || value.is_number_unsigned()) {
        // The library counts unsigned values as integers too, so they are picked out first: read
        // as int64, a value above 2^63-1 would turn negative. For a 32-bit Int, 3000000000 exceeds
        // 2147483647 and is refused.
        if (value.is_number_unsigned()) {
            const auto v = value.get<std::uint64_t>();
            if (v > static_cast<std::uint64_t>(std::numeric_limits<Int>::max())) return false;
            out = static_cast<Int>(v);
            return true;
        }
        const auto v = value.get<std::int64_t>();
        if (v < static_cast<std::int64_t>(std::numeric_limits<Int>::min()) ||
            v > static_cast<std::int64_t>(std::numeric_limits<Int>::max()))
            return false;
        out = static_cast<Int>(v);
        return true;
    }
    if (value.is_number_float()) {
        const double v = value.get<double>();
        // 3.0 passes, while 3.5 fails because trunc changes it. The range is tested before the
        // cast, as converting an out-of-range double to an integer is undefined; the negated form
        // also refuses NaN.
        if (!(v >= min && v <= max) || std::trunc(v) != v) return false;
        out = static_cast<Int>(v);
        return true;
    }
    return false;
}

template <class Int>
void ReadInt(const Json& root, const char* key, Int& field) {
    // A missing key leaves the field's default, while a JSON null is present but no number and so
    // throws.
    const auto it = root.find(key);
    if (it == root.end()) return;
    if (!ToInt(*it, field)) Wrong(key, "is not a whole number in range");
}

void ReadDouble(const Json& root, const char* key, double& field) {
    const auto it = root.find(key);
    if (it == root.end()) return;
    if (!it->is_number()) Wrong(key, "is not a number");
    field = it->get<double>();
}

void ReadBool(const Json& root, const char* key, bool& field) {
    const auto it = root.find(key);
    if (it == root.end()) return;
    if (!it->is_boolean()) Wrong(key, "is not true or false");
    field = it->get<bool>();
}

void ReadHighestScore(const Json& root, SaveFile::Parsed& out) {
    const auto it = root.find("HighestScore");
    if (it == root.end() || it->is_null()) return;
    if (!it->is_object()) {
        out.warnings.push_back("\"HighestScore\" is not an object; the best distances are dropped");
        return;
    }
    for (const auto& [key, value] : it->items()) {
        std::int32_t level = 0;
        const char* end = key.data() + key.size();
        // from_chars takes a minus sign but no plus sign or leading space, and ptr shows where it
        // stopped: "12a" stops before the a and is dropped. "7" and "07" both give level 7, and
        // the later entry overwrites the earlier.
        const auto [ptr, ec] = std::from_chars(key.data(), end, level);
        if (key.empty() || ec != std::errc() || ptr != end) {
            out.warnings.push_back("\"HighestScore\" entry \"" + key +
                                   "\": the key is no level number; dropped");
            continue;
        }
        std::int32_t score = 0;
        if (!ToInt(value, score)) {
            out.warnings.push_back("\"HighestScore\" entry \"" + key + "\": " + value.dump() +
                                   " is no whole number in range; dropped");
            continue;
        }
        out.record.HighestScore[level] = score;
    }
}

// The save's JSON as the library dumps the document {"dataVersion": ..., ...} with an indent of 2,
// written into `out` (cleared first), so that the autosave during a race reuses one buffer.
void AppendJson(std::string& out, const PersistenceData& d) {
    using engine::JsonText::AppendNumber;
    out.assign("{");
    bool first = true;
    // The separator goes before a key, so no comma trails the last one; the caller must append
    // exactly one value next.
    const auto key = [&](const char* name) {
        out += first ? "\n  \"" : ",\n  \"";
        first = false;
        out += name;
        out += "\": ";
    };
    const auto whole = [&](const char* name, std::int64_t value) {
        key(name);
        AppendNumber(out, value);
    };
    whole("dataVersion", d.dataVersion);
    whole("variantVersion", d.variantVersion);
    key("variantName");
    // A variant name that is no valid UTF-8 is written with replacement characters rather than
    // failing the save.
    if (d.variantName)
        engine::JsonText::AppendString(out, *d.variantName);
    else
        out += "null";
    whole("totalGameTime", d.totalGameTime);
    whole("gameLaunchTimes", d.gameLaunchTimes);
    key("firstLaunchGameUtcTimestamp");
    AppendNumber(out, d.firstLaunchGameUtcTimestamp);
    key("lastLeaveGameUtcTime");
    AppendNumber(out, d.lastLeaveGameUtcTime);
    whole("qualityLevel", d.qualityLevel);
    whole("powerLevel", d.powerLevel);
    whole("boostLevel", d.boostLevel);
    whole("goldLevel", d.goldLevel);
    whole("coinNum", d.coinNum);
    whole("PlayerCurrentLevel", d.PlayerCurrentLevel);
    whole("Level", d.Level);
    key("IsFirstRace");
    out += d.IsFirstRace ? "true" : "false";
    key("HighestScore");
    // The library puts no line break inside an empty object, even when indenting, so this case is
    // written apart.
    if (d.HighestScore.empty()) {
        out += "{}";
    } else {
        // The levels as the object's keys, in the map's order.
        bool firstLevel = true;
        for (const auto& [level, score] : d.HighestScore) {
            out += firstLevel ? "{\n    \"" : ",\n    \"";
            firstLevel = false;
            AppendNumber(out, static_cast<std::int64_t>(level));
            out += "\": ";
            AppendNumber(out, static_cast<std::int64_t>(score));
        }
        out += "\n  }";
    }
    whole("TotalRoundNum", d.TotalRoundNum);
    out += "\n}";
}

} // namespace

std::string SaveFile::ToJson(const PersistenceData& d) {
    std::string text;
    AppendJson(text, d);
    return text;
}

namespace {
// The autosave's buffers: they keep their capacity from one save to the next.
thread_local std::string saveText;
// Each thread has its own pair, so saves on two threads do not write into each other's buffers.
thread_local std::vector<std::uint8_t> saveBytes;
} // namespace

SaveFile::Parsed SaveFile::FromJson(std::string_view text) {
    Json root;
    try {
        root = Json::parse(text);
    } catch (const Json::parse_error& e) {
        // The library's exceptions do not derive from std::runtime_error, so this one is converted
        // to the type that callers are promised.
        throw std::runtime_error(std::string("not JSON: ") + e.what());
    }
    Parsed out;
    // Tested before the object check, which null would fail. wasNull lets the caller tell this
    // default record from one that was read.
    if (root.is_null()) {
        out.wasNull = true;
        return out;
    }
    if (!root.is_object()) throw std::runtime_error("the top level is not an object");
    PersistenceData& d = out.record;
    ReadInt(root, "dataVersion", d.dataVersion);
    ReadInt(root, "variantVersion", d.variantVersion);
    if (const auto it = root.find("variantName"); it != root.end()) {
        if (it->is_null())
            d.variantName.reset();
        else if (it->is_string())
            d.variantName = it->get<std::string>();
        else
            Wrong("variantName", "is not text or null");
    }
    ReadInt(root, "totalGameTime", d.totalGameTime);
    ReadInt(root, "gameLaunchTimes", d.gameLaunchTimes);
    ReadDouble(root, "firstLaunchGameUtcTimestamp", d.firstLaunchGameUtcTimestamp);
    ReadDouble(root, "lastLeaveGameUtcTime", d.lastLeaveGameUtcTime);
    ReadInt(root, "qualityLevel", d.qualityLevel);
    ReadInt(root, "powerLevel", d.powerLevel);
    ReadInt(root, "boostLevel", d.boostLevel);
    ReadInt(root, "goldLevel", d.goldLevel);
    ReadInt(root, "coinNum", d.coinNum);
    ReadInt(root, "PlayerCurrentLevel", d.PlayerCurrentLevel);
    ReadInt(root, "Level", d.Level);
    ReadBool(root, "IsFirstRace", d.IsFirstRace);
    ReadHighestScore(root, out);
    ReadInt(root, "TotalRoundNum", d.TotalRoundNum);
    return out;
}

void SaveFile::Scramble(std::span<std::uint8_t> bytes, std::span<const std::uint8_t> key) {
    if (key.empty()) return;
    const std::size_t n = key.size();
    // k is i modulo n kept as a running count: with a 3-byte key, byte 4 uses key[1]. Counting
    // starts at key[0] on each call, so a buffer must be passed whole, not in arbitrary pieces.
    for (std::size_t i = 0, k = 0; i < bytes.size(); ++i) {
        bytes[i] ^= key[k];
        if (++k == n) k = 0;
    }
}

std::vector<std::uint8_t> SaveFile::Encode(const PersistenceData& data, std::span<const std::uint8_t> key,
                                           bool scramble) {
    const std::string text = ToJson(data);
    std::vector<std::uint8_t> bytes(text.begin(), text.end());
    if (scramble) Scramble(bytes, key);
    return bytes;
}

SaveFile::Parsed SaveFile::Decode(std::vector<std::uint8_t> bytes, std::span<const std::uint8_t> key,
                                  bool scramble) {
    // bytes is this function's own parameter, so it can be unscrambled in place. The key and the
    // flag must match those used for saving; the format has nothing to detect a mismatch, which
    // shows up at most as a parse or field error.
    if (scramble) Scramble(bytes, key);
    return FromJson(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

void SaveFile::Write(const std::string& path, const PersistenceData& data, std::span<const std::uint8_t> key,
                     bool scramble) {
    // Follows the same steps as Encode but through the reused buffers, so a change to the byte
    // format must be made in both. The old contents are replaced, and nothing carries over from
    // the previous save.
    AppendJson(saveText, data);
    saveBytes.assign(saveText.begin(), saveText.end());
    if (scramble) Scramble(saveBytes, key);
    engine::DataFile::WriteAtomically(path, saveBytes);
}

} // namespace Game
