#pragma once

#include "platform/math/Color.h"

#include <vector>

namespace math {

// A colour ramp over 0..1: colour keys and alpha keys, each linearly interpolated between its
// neighbours and held flat before the first and after the last key. No colour keys read as white,
// no alpha keys as opaque. Keys are kept sorted by time; Evaluate() allocates nothing.
class Gradient {
public:
    struct ColorKey {
        Color color = Color::white;
        float time = 0.0f;
    };
    struct AlphaKey {
        float alpha = 1.0f;
        float time = 0.0f;
    };

    Gradient() = default;
    Gradient(std::vector<ColorKey> colorKeys, std::vector<AlphaKey> alphaKeys);
    // From colour `a` at 0 to `b` at 1, alpha included.
    static Gradient Linear(const Color& a, const Color& b);

    Color Evaluate(float time) const;

    void SetKeys(std::vector<ColorKey> colorKeys, std::vector<AlphaKey> alphaKeys);
    const std::vector<ColorKey>& colorKeys() const { return colorKeys_; }
    const std::vector<AlphaKey>& alphaKeys() const { return alphaKeys_; }

private:
    std::vector<ColorKey> colorKeys_;
    std::vector<AlphaKey> alphaKeys_;
};

} // namespace math
