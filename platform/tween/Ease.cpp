/*
 * Turns normalised time into eased progress. Evaluate clamps t, then picks a closed formula per
 * ease; an Out curve is mostly the In curve mirrored as 1 - f(1 - t), and many InOut curves come
 * from InOutOf, which joins the two halves at 0.5. Elastic and bounce go the other way: their Out
 * form is the base and the In form is its mirror. Everything here is stateless.
 */
#include "platform/tween/Ease.h"

#include <cmath>

namespace tween {
namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kHalfPi = kPi * 0.5f;

// Four parabolas of equal curvature, each meeting the next at height 1. Since n equals d squared,
// the first reaches n / (d * d) = 1 at t = 1 / d. The second is centred on 1.5 / d with its low
// point at 0.75, and half a unit either side adds the missing 0.25. Changing n or d alone opens
// gaps between the arcs.
float OutBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.0f / d) return n * t * t;
    if (t < 2.0f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// Elastic out: an exponentially damped sine that starts at 0 and settles at 1.
float OutElastic(float t, float amplitude, float period) {
    if (t <= 0.0f) return 0.0f;
    // The damped sine has not fully died out at t = 1 (its factor is still 2^-10), so the end
    // value is fixed here.
    if (t >= 1.0f) return 1.0f;
    // Below 1, the asin argument would exceed 1 and give NaN.
    if (amplitude < 1.0f) amplitude = 1.0f;
    if (period <= 0.0f) period = kDefaultElasticPeriod;
    // Phase shift that makes the sine equal -1 / amplitude at t = 0, so the curve starts at 0.
    // Amplitude 1 and period 0.3 give s = 0.075, a quarter period.
    const float s = period / (2.0f * kPi) * std::asin(1.0f / amplitude);
    return amplitude * std::pow(2.0f, -10.0f * t) * std::sin((t - s) * (2.0f * kPi) / period) + 1.0f;
}

// Plays `in` at double speed and half height, then its point mirror. With Pow2, t = 0.25 gives
// 0.125 and t = 0.75 gives 0.875.
float InOutOf(float (*in)(float), float t) {
    return t < 0.5f ? in(t * 2.0f) * 0.5f : 1.0f - in((1.0f - t) * 2.0f) * 0.5f;
}

float Pow2(float t) { return t * t; }
float Pow3(float t) { return t * t * t; }
float Pow4(float t) { return t * t * t * t; }
float Pow5(float t) { return t * t * t * t * t; }
// The power alone would give 2^-10 at t = 0, not 0.
float InExpo(float t) { return t <= 0.0f ? 0.0f : std::pow(2.0f, 10.0f * (t - 1.0f)); }
float InCirc(float t) { return 1.0f - std::sqrt(1.0f - t * t); }
float InSine(float t) { return 1.0f - std::cos(t * kHalfPi); }

} // namespace

float Evaluate(Ease ease, float t, float overshootOrAmplitude, float period) {
    if (t <= 0.0f) t = 0.0f;
    if (t >= 1.0f) t = 1.0f;
    const float s = overshootOrAmplitude;
    switch (ease) {
    case Ease::Linear:
        return t;
    case Ease::InSine:
        return t >= 1.0f ? 1.0f : InSine(t);
    case Ease::OutSine:
        return std::sin(t * kHalfPi);
    case Ease::InOutSine:
        return -0.5f * (std::cos(kPi * t) - 1.0f);
    case Ease::InQuad:
        return Pow2(t);
    case Ease::OutQuad:
        return 1.0f - Pow2(1.0f - t);
    case Ease::InOutQuad:
        return InOutOf(Pow2, t);
    case Ease::InCubic:
        return Pow3(t);
    case Ease::OutCubic:
        return 1.0f - Pow3(1.0f - t);
    case Ease::InOutCubic:
        return InOutOf(Pow3, t);
    case Ease::InQuart:
        return Pow4(t);
    case Ease::OutQuart:
        return 1.0f - Pow4(1.0f - t);
    case Ease::InOutQuart:
        return InOutOf(Pow4, t);
    case Ease::InQuint:
        return Pow5(t);
    case Ease::OutQuint:
        return 1.0f - Pow5(1.0f - t);
    case Ease::InOutQuint:
        return InOutOf(Pow5, t);
    case Ease::InExpo:
        return t >= 1.0f ? 1.0f : InExpo(t);
    case Ease::OutExpo:
        // Without the special case the curve would stop at 1 - 2^-10, about 0.999.
        return t >= 1.0f ? 1.0f : 1.0f - std::pow(2.0f, -10.0f * t);
    case Ease::InOutExpo:
        if (t <= 0.0f || t >= 1.0f) return t;
        return InOutOf(InExpo, t);
    case Ease::InCirc:
        return InCirc(t);
    case Ease::OutCirc:
        return std::sqrt(1.0f - Pow2(1.0f - t));
    case Ease::InOutCirc:
        return InOutOf(InCirc, t);
    case Ease::InElastic:
        return 1.0f - OutElastic(1.0f - t, s, period);
    case Ease::OutElastic:
        return OutElastic(t, s, period);
    case Ease::InOutElastic:
        return t < 0.5f ? (1.0f - OutElastic(1.0f - t * 2.0f, s, period)) * 0.5f
                        : OutElastic(t * 2.0f - 1.0f, s, period) * 0.5f + 0.5f;
    case Ease::InBack:
        // Negative while t is below s / (s + 1), about 0.63 for the default overshoot; this is the
        // pull back before the move.
        return t * t * ((s + 1.0f) * t - s);
    case Ease::OutBack: {
        const float u = t - 1.0f;
        return u * u * ((s + 1.0f) * u + s) + 1.0f;
    }
    case Ease::InOutBack: {
        // Each half is drawn at half height, so the overshoot is enlarged to keep its depth: the
        // default 1.70158 becomes about 2.595, and the dip stays near 0.1 as in InBack.
        const float k = s * 1.525f;
        if (t < 0.5f) {
            const float u = t * 2.0f;
            return 0.5f * (u * u * ((k + 1.0f) * u - k));
        }
        const float u = t * 2.0f - 2.0f;
        return 0.5f * (u * u * ((k + 1.0f) * u + k) + 2.0f);
    }
    case Ease::InBounce:
        return 1.0f - OutBounce(1.0f - t);
    case Ease::OutBounce:
        return OutBounce(t);
    case Ease::InOutBounce:
        return t < 0.5f ? (1.0f - OutBounce(1.0f - t * 2.0f)) * 0.5f
                        : OutBounce(t * 2.0f - 1.0f) * 0.5f + 0.5f;
    case Ease::Count:
        break;
    }
    // Reached for Count or a value outside the enum, which then behave like Linear.
    return t;
}

const char* EaseName(Ease ease) {
    static constexpr const char* names[] = {
        "Linear",    "InSine",     "OutSine",    "InOutSine",    "InQuad",    "OutQuad",    "InOutQuad",
        "InCubic",   "OutCubic",   "InOutCubic", "InQuart",      "OutQuart",  "InOutQuart", "InQuint",
        "OutQuint",  "InOutQuint", "InExpo",     "OutExpo",      "InOutExpo", "InCirc",     "OutCirc",
        "InOutCirc", "InElastic",  "OutElastic", "InOutElastic", "InBack",    "OutBack",    "InOutBack",
        "InBounce",  "OutBounce",  "InOutBounce"};
    // Checks only the length of the table; the order must be kept in step with the enum by hand.
    static_assert(sizeof(names) / sizeof(names[0]) == static_cast<int>(Ease::Count));
    const auto i = static_cast<int>(ease);
    return i >= 0 && i < static_cast<int>(Ease::Count) ? names[i] : "?";
}

} // namespace tween
