#pragma once

namespace engine {
class FieldVisitor;
}

namespace Game::Utility {

// An inclusive range of floats, for tuning fields that hold a span of values.
struct RangeFloat {
    float min = 0.0f;
    float max = 0.0f;

    // A random float between min and max (the game's seeded generator).
    float RandomValue() const;
    // min <= f <= max.
    constexpr bool Contain(float f) const { return min <= f && f <= max; }

    // The serialised fields "min" and "max".
    void Visit(engine::FieldVisitor& visitor);
};

} // namespace Game::Utility
