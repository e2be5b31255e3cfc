#include "platform/math/Color.h"
#include "platform/math/Color32.h"

#include "platform/math/Mathf.h"

namespace math {

Color Color::Lerp(const Color& x, const Color& y, float t) { return LerpUnclamped(x, y, Mathf::Clamp01(t)); }

namespace {
// NaN reads as 0: a float-to-byte cast of NaN (or of anything out of range) is undefined.
std::uint8_t ToByte(float channel) {
    if (!(channel > 0.0f)) return 0;
    if (channel >= 1.0f) return 255;
    return static_cast<std::uint8_t>(channel * 255.0f + 0.5f);
}
} // namespace

Color32 Color32::FromColor(const Color& c) { return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)}; }

} // namespace math
