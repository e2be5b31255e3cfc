/*
 * Writes single JSON values onto the end of a caller's string; the caller supplies commas, colons
 * and brackets.
 */
#include "platform/engine/JsonText.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>

namespace engine::JsonText {

void AppendString(std::string& out, std::string_view text) {
    // Empty text passes and gives just two quotes. Where char is signed, bytes from 0x80 up are
    // negative and fail the first test; where it is unsigned they fail the second.
    const bool plain = std::all_of(text.begin(), text.end(),
                                   [](char c) { return c >= 0x20 && c <= 0x7e && c != '"' && c != '\\'; });
    if (!plain) {
        out += nlohmann::ordered_json(std::string(text))
                   .dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
        return;
    }
    out += '"';
    out += text;
    out += '"';
}

void AppendNumber(std::string& out, double value) {
    // The digit writer below requires a finite value.
    if (!std::isfinite(value)) {
        out += "null";
        return;
    }
    // The library's own shortest-digits writer, so the digits are the ones its dump chooses.
    char buffer[64];
    const char* end = nlohmann::detail::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, static_cast<std::size_t>(end - buffer));
}

void AppendNumber(std::string& out, std::int64_t value) {
    // The longest value, the minimum int64, takes 20 characters with its sign, so the conversion
    // always fits.
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, result.ptr);
}

} // namespace engine::JsonText
