#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// JSON text appended to a kept string, byte for byte as nlohmann-json dumps the same value
// (ensure_ascii off, invalid UTF-8 replaced), for files written during play: once the string has
// grown, plain text and numbers append without allocating.
namespace engine::JsonText {

// `text` as a JSON string with its quotes. Printable ASCII without quotes or backslashes is copied
// as it is; anything that needs escaping or UTF-8 checking goes through the library (allocating).
void AppendString(std::string& out, std::string_view text);
// Shortest round-trip form as the library writes it ("1.0", "0.25", "1e+20"); NaN and infinities
// as null.
void AppendNumber(std::string& out, double value);
void AppendNumber(std::string& out, std::int64_t value);

} // namespace engine::JsonText
