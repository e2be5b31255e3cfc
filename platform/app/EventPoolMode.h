#pragma once

#include <cstdint>

namespace fw {

// What an event pool tolerates, as bit flags. With Default an event must have exactly one handler
// per ID and every delivered event must find one.
enum class EventPoolMode : std::uint8_t {
    Default = 0,
    AllowNoHandler = 1,
    AllowMultiHandler = 2,
    AllowDuplicateHandler = 4,
};

constexpr EventPoolMode operator|(EventPoolMode a, EventPoolMode b) {
    return static_cast<EventPoolMode>(static_cast<std::uint8_t>(a) | static_cast<std::uint8_t>(b));
}

constexpr EventPoolMode operator&(EventPoolMode a, EventPoolMode b) {
    return static_cast<EventPoolMode>(static_cast<std::uint8_t>(a) & static_cast<std::uint8_t>(b));
}

// True when every bit of `flag` is set in `mode`.
constexpr bool HasFlag(EventPoolMode mode, EventPoolMode flag) { return (mode & flag) == flag; }

} // namespace fw
