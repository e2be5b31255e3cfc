#include "platform/math/Color.h"
#include "platform/math/Color32.h"

#include "platform/math/Mathf.h"

namespace math {

Color Color::Lerp(const Color& x, const Color& y, float t) { return LerpUnclamped(x, y, Mathf::Clamp01(t)); }

namespace {
std::uint8_t ToByte(float channel) {
    return static_cast<std::uint8_t>(Mathf::Clamp01(channel) * 255.0f + 0.5f);
}
} // namespace

Color32 Color32::FromColor(const Color& c) { return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)}; }

} // namespace math
