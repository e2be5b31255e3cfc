#pragma once

namespace Game::Utility {

// The editor limit of a float field, both ends included. A setting class lists it beside the field
// it limits; whoever edits or checks the field's value (an editor, an asset check) applies Allows()
// or Limit().
struct RangeFloatAttribute {
    float min = 0.0f;
    float max = 0.0f;

    constexpr bool Allows(float value) const { return min <= value && value <= max; }
    constexpr float Limit(float value) const { return value < min ? min : (value > max ? max : value); }
};

} // namespace Game::Utility
