#pragma once

#include <cstdint>

namespace tween {

// The standard easing set. Each maps a normalised time t in [0, 1] to the fraction of the way
// covered; In eases start slowly, Out eases end slowly, InOut do both. Back overshoots by
// `overshoot` (1.70158 is the classic 10 % overshoot), Elastic oscillates with `amplitude` and
// `period` (in normalised time), Bounce settles like a dropped ball.
enum class Ease : std::uint8_t {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InElastic,
    OutElastic,
    InOutElastic,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
    Count
};

inline constexpr float kDefaultOvershoot = 1.70158f;
inline constexpr float kDefaultElasticPeriod = 0.3f;

// f(0) = 0 and f(1) = 1 for every ease; t outside [0, 1] is clamped. For Back, `overshootOrAmplitude`
// is the overshoot; for Elastic it is the amplitude (values below 1 read as 1) and `period` the
// oscillation period in normalised time. Other eases ignore both.
float Evaluate(Ease ease, float t, float overshootOrAmplitude = kDefaultOvershoot,
               float period = kDefaultElasticPeriod);

const char* EaseName(Ease ease);

} // namespace tween
