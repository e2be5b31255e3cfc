#pragma once

#include <vector>

namespace math {

// One key of an AnimationCurve: the curve passes through `value` at `time`; the tangents are the
// slopes (value units per time unit) arriving at and leaving the key. An infinite tangent makes a
// step: the segment it touches holds the left key's value until the next key.
struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;
    float outTangent = 0.0f;

    constexpr Keyframe() = default;
    constexpr Keyframe(float time_, float value_) : time(time_), value(value_) {}
    constexpr Keyframe(float time_, float value_, float inTangent_, float outTangent_)
        : time(time_), value(value_), inTangent(inTangent_), outTangent(outTangent_) {}
};

// A keyframed float curve, evaluated at a float: speed, force and easing profiles in the game's
// settings. Between two neighbouring keys it is the cubic Hermite spline through their values with
// the left key's outTangent and the right key's inTangent; before the first key it holds the first
// value, after the last key the last value. No keys evaluate to 0; one key to its value.
//
// Keys are kept sorted by time, at most one per time; a key whose time is NaN or infinite cannot be
// placed and is refused (dropped from lists, -1 from AddKey). Evaluate() allocates nothing.
class AnimationCurve {
public:
    AnimationCurve() = default;
    // Keys in any order; later keys with a time already present are dropped.
    explicit AnimationCurve(std::vector<Keyframe> keys);

    // Straight line through (timeStart, valueStart) and (timeEnd, valueEnd), exact between them.
    // Equal times give a one-key curve holding valueStart.
    static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
    // Flat at `value` on [timeStart, timeEnd] (and, clamped, everywhere).
    static AnimationCurve Constant(float timeStart, float timeEnd, float value);
    // S-shaped ease from (timeStart, valueStart) to (timeEnd, valueEnd), flat at both ends.
    static AnimationCurve EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd);

    float Evaluate(float time) const;

    // Inserts the key at its place by time and returns its index; -1 (and nothing added) when a key
    // already sits at that time.
    int AddKey(const Keyframe& key);
    // Adds a key with smooth tangents: the slope between its neighbours (to the one neighbour at an
    // end; 0 when it is the only key).
    int AddKey(float time, float value);
    // Replaces key `index` with `key`, re-sorting; returns the key's new index. An index out of range
    // or a time taken by another key changes nothing and returns -1.
    int MoveKey(int index, const Keyframe& key);
    // Out-of-range indices are ignored.
    void RemoveKey(int index);
    void ClearKeys() { m_keys.clear(); }
    // Replaces all keys (any order; duplicates by time dropped after the first).
    void SetKeys(std::vector<Keyframe> keys);

    int length() const { return static_cast<int>(m_keys.size()); }
    const Keyframe& operator[](int index) const { return m_keys[static_cast<std::size_t>(index)]; }
    const std::vector<Keyframe>& keys() const { return m_keys; }

private:
    std::vector<Keyframe> m_keys;
};

} // namespace math
