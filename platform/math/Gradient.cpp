/*
 * Keeps colour and alpha as two independent key lists, sorted when they are set so that Evaluate
 * can walk each one in order with the same Sample helper and join the results.
 */
#include "platform/math/Gradient.h"

#include <algorithm>

namespace math {
namespace {

template <class Key, class Value, class Get>
Value Sample(const std::vector<Key>& keys, float t, Value fallback, Get get) {
    if (keys.empty()) return fallback;
    if (t <= keys.front().time) return get(keys.front());
    if (t >= keys.back().time) return get(keys.back());
    for (std::size_t i = 1; i < keys.size(); ++i) {
        if (t <= keys[i].time) {
            const Key& a = keys[i - 1];
            const Key& b = keys[i];
            const float span = b.time - a.time;
            // With keys at 0.2 and 0.6, t = 0.3 gives f = 0.25, a quarter of the way from a to b.
            const float f = span > 0.0f ? (t - a.time) / span : 1.0f;
            return get(a) + (get(b) - get(a)) * f;
        }
    }
    // A NaN t fails every comparison above and ends here, on the last key.
    return get(keys.back());
}

} // namespace

Gradient::Gradient(std::vector<ColorKey> colorKeys, std::vector<AlphaKey> alphaKeys) {
    SetKeys(std::move(colorKeys), std::move(alphaKeys));
}

Gradient Gradient::Linear(const Color& a, const Color& b) {
    return Gradient({{a, 0.0f}, {b, 1.0f}}, {{a.a, 0.0f}, {b.a, 1.0f}});
}

void Gradient::SetKeys(std::vector<ColorKey> colorKeys, std::vector<AlphaKey> alphaKeys) {
    colorKeys_ = std::move(colorKeys);
    alphaKeys_ = std::move(alphaKeys);
    // Stable, because keys sharing a time form a hard step whose two sides follow the order they
    // were given in.
    std::stable_sort(colorKeys_.begin(), colorKeys_.end(),
                     [](const ColorKey& a, const ColorKey& b) { return a.time < b.time; });
    std::stable_sort(alphaKeys_.begin(), alphaKeys_.end(),
                     [](const AlphaKey& a, const AlphaKey& b) { return a.time < b.time; });
}

Color Gradient::Evaluate(float time) const {
    Color c = Sample(colorKeys_, time, Color::white, [](const ColorKey& k) { return k.color; });
    // Replaces the alpha blended from the colour keys, which therefore has no effect.
    c.a = Sample(alphaKeys_, time, 1.0f, [](const AlphaKey& k) { return k.alpha; });
    return c;
}

} // namespace math
