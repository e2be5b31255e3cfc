#include "platform/math/AnimationCurve.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace math {

namespace {

bool EarlierThan(const Keyframe& a, const Keyframe& b) { return a.time < b.time; }

// Sorts by time and keeps the first key of every time; keys with a NaN or infinite time cannot be
// placed and are dropped (they would also break the sort).
void Canonicalise(std::vector<Keyframe>& keys) {
    keys.erase(
        std::remove_if(keys.begin(), keys.end(), [](const Keyframe& k) { return !std::isfinite(k.time); }),
        keys.end());
    std::stable_sort(keys.begin(), keys.end(), EarlierThan);
    keys.erase(std::unique(keys.begin(), keys.end(),
                           [](const Keyframe& a, const Keyframe& b) { return a.time == b.time; }),
               keys.end());
}

} // namespace

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : m_keys(std::move(keys)) { Canonicalise(m_keys); }

void AnimationCurve::SetKeys(std::vector<Keyframe> keys) {
    m_keys = std::move(keys);
    Canonicalise(m_keys);
}

AnimationCurve AnimationCurve::Linear(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    if (timeStart == timeEnd) return AnimationCurve({Keyframe(timeStart, valueStart)});
    const float slope = (valueEnd - valueStart) / (timeEnd - timeStart);
    return AnimationCurve(
        {Keyframe(timeStart, valueStart, slope, slope), Keyframe(timeEnd, valueEnd, slope, slope)});
}

AnimationCurve AnimationCurve::Constant(float timeStart, float timeEnd, float value) {
    return AnimationCurve({Keyframe(timeStart, value), Keyframe(timeEnd, value)});
}

AnimationCurve AnimationCurve::EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    return AnimationCurve({Keyframe(timeStart, valueStart), Keyframe(timeEnd, valueEnd)});
}

float AnimationCurve::Evaluate(float time) const {
    if (m_keys.empty()) return 0.0f;
    const Keyframe& first = m_keys.front();
    const Keyframe& last = m_keys.back();
    // Written so a NaN time takes the first branch rather than reaching the search.
    if (!(time > first.time)) return first.value;
    if (time >= last.time) return last.value;

    // first.time < time < last.time, so the key after `time` exists and is not the first.
    const auto next = std::upper_bound(m_keys.begin(), m_keys.end(), time,
                                       [](float t, const Keyframe& k) { return t < k.time; });
    const Keyframe& k1 = *next;
    const Keyframe& k0 = *(next - 1);

    if (!std::isfinite(k0.outTangent) || !std::isfinite(k1.inTangent)) return k0.value;

    // Cubic Hermite in double, written around p0 + (p1 - p0) * (...) so that keys whose tangents
    // both equal the segment's slope give the straight line to float precision.
    const double dt = static_cast<double>(k1.time) - k0.time;
    const double s = (time - static_cast<double>(k0.time)) / dt;
    const double s2 = s * s;
    const double s3 = s2 * s;
    const double m0 = k0.outTangent * dt;
    const double m1 = k1.inTangent * dt;
    const double p0 = k0.value;
    const double p1 = k1.value;
    const double v = p0 + (3.0 * s2 - 2.0 * s3) * (p1 - p0) + (s3 - 2.0 * s2 + s) * m0 + (s3 - s2) * m1;
    return static_cast<float>(v);
}

int AnimationCurve::AddKey(const Keyframe& key) {
    if (!std::isfinite(key.time)) return -1;
    const auto at = std::lower_bound(m_keys.begin(), m_keys.end(), key, EarlierThan);
    if (at != m_keys.end() && at->time == key.time) return -1;
    const auto inserted = m_keys.insert(at, key); // may reallocate: take begin() after it
    return static_cast<int>(inserted - m_keys.begin());
}

int AnimationCurve::AddKey(float time, float value) {
    const int index = AddKey(Keyframe(time, value));
    if (index < 0) return index;
    const std::size_t i = static_cast<std::size_t>(index);
    const Keyframe& prev = i > 0 ? m_keys[i - 1] : m_keys[i];
    const Keyframe& next = i + 1 < m_keys.size() ? m_keys[i + 1] : m_keys[i];
    float tangent = 0.0f;
    if (next.time != prev.time) tangent = (next.value - prev.value) / (next.time - prev.time);
    m_keys[i].inTangent = tangent;
    m_keys[i].outTangent = tangent;
    return index;
}

int AnimationCurve::MoveKey(int index, const Keyframe& key) {
    if (index < 0 || index >= length() || !std::isfinite(key.time)) return -1;
    for (int i = 0; i < length(); ++i) {
        if (i != index && m_keys[static_cast<std::size_t>(i)].time == key.time) return -1;
    }
    m_keys.erase(m_keys.begin() + index);
    return AddKey(key);
}

void AnimationCurve::RemoveKey(int index) {
    if (index < 0 || index >= length()) return;
    m_keys.erase(m_keys.begin() + index);
}

} // namespace math
