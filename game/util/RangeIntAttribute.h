#pragma once

namespace Game::Utility {

// The editor limit of an integer field; see RangeFloatAttribute.
struct RangeIntAttribute {
    int min = 0;
    int max = 0;

    constexpr bool Allows(int value) const { return min <= value && value <= max; }
    constexpr int Limit(int value) const { return value < min ? min : (value > max ? max : value); }
};

} // namespace Game::Utility
