#pragma once

#include "game/data/PersistenceData.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Game {

// The save file's format: the record as indented JSON (two spaces, keys in the record's field
// order, `HighestScore` as an object keyed by the level number in decimal), UTF-8, each byte XOR-ed
// with key[i mod key length]. No header, length or checksum. On the editor path (`scramble`
// false) the text is stored as it is.
class SaveFile {
public:
    // The JSON text of `data`.
    static std::string ToJson(const PersistenceData& data);

    // What a file held. `record` is the default record when the file held JSON null. Fields the
    // file lacks keep their defaults and keys the record does not know are ignored. A malformed
    // `HighestScore` entry (a key that is no level number, a value that is no integer) is dropped
    // and described in `warnings`; the rest of the record stays.
    struct Parsed {
        PersistenceData record;
        bool wasNull = false;
        std::vector<std::string> warnings;
    };
    // Throws std::runtime_error (what is wrong, with the field's key) for text that is no JSON, a
    // root that is no object, or a field of the wrong kind or out of its range.
    static Parsed FromJson(std::string_view text);

    // XOR with the key, in place; the same call undoes it. An empty key leaves the bytes as they
    // are (there is no position modulo 0), so a device without an identifier still keeps its save.
    static void Scramble(std::span<std::uint8_t> bytes, std::span<const std::uint8_t> key);

    // The file's bytes for `data`, and the record of a file's bytes (FromJson's rules).
    static std::vector<std::uint8_t> Encode(const PersistenceData& data, std::span<const std::uint8_t> key,
                                            bool scramble = true);
    static Parsed Decode(std::vector<std::uint8_t> bytes, std::span<const std::uint8_t> key,
                         bool scramble = true);

    // Encode, then replace `path` atomically (engine::DataFile::WriteAtomically): whenever the
    // process dies, the file holds the old record or the new one. Throws on failure.
    static void Write(const std::string& path, const PersistenceData& data, std::span<const std::uint8_t> key,
                      bool scramble = true);
};

} // namespace Game
