#pragma once

namespace Game::Utility {

// The editor limit of a float field: the asset validator and the field editor keep the field's
// value within [min, max]. A setting class lists it beside the field it limits.
struct RangeFloatAttribute {
    float min = 0.0f;
    float max = 0.0f;

    constexpr bool Allows(float value) const { return min <= value && value <= max; }
    constexpr float Limit(float value) const { return value < min ? min : (value > max ? max : value); }
};

} // namespace Game::Utility
