/*
 * Checks the ease curves as plain functions of time, without running a tween. The tests call
 * Evaluate directly and mostly compare with a tolerance: first the two ends of every ease, then
 * single points worked out from the formulas, then how far Back and Elastic swing past their ends,
 * and last the symmetry between In and Out variants.
 */
#include "platform/tween/Ease.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using tween::Ease;

TEST(Ease, EveryEaseStartsAtZeroAndEndsAtOneAndClampsTime) {
    // Relies on the enum running from 0 without gaps, with Count as its last entry; a new ease
    // placed before Count is then covered here without a change.
    for (int i = 0; i < static_cast<int>(Ease::Count); ++i) {
        const auto e = static_cast<Ease>(i);
        SCOPED_TRACE(tween::EaseName(e));
        EXPECT_NEAR(tween::Evaluate(e, 0.0f), 0.0f, 1e-5f);
        EXPECT_NEAR(tween::Evaluate(e, 1.0f), 1.0f, 1e-5f);
        EXPECT_NEAR(tween::Evaluate(e, -3.0f), 0.0f, 1e-5f);
        EXPECT_NEAR(tween::Evaluate(e, 7.0f), 1.0f, 1e-5f);
    }
}

// Reference values worked out by hand from each ease's formula.
struct Point {
    Ease ease;
    float t;
    float value;
};

TEST(Ease, KnownValues) {
    // The overshoot used in the two Back rows. Evaluate is given none, so its default has to
    // match: InBack at 0.5 is 0.125 * (2.70158 - 3.40316), about -0.088, which is below the start
    // value.
    const float s = 1.70158f;
    const Point points[] = {
        {Ease::Linear, 0.25f, 0.25f},
        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InOutQuad, 0.75f, 0.875f},
        {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InOutCubic, 0.25f, 0.0625f},
        {Ease::InQuart, 0.5f, 0.0625f},
        {Ease::OutQuart, 0.5f, 0.9375f},
        {Ease::InQuint, 0.5f, 0.03125f},
        {Ease::OutQuint, 0.5f, 0.96875f},
        {Ease::InSine, 0.5f, 1.0f - std::cos(3.14159265f / 4.0f)},
        {Ease::OutSine, 0.5f, std::sin(3.14159265f / 4.0f)},
        {Ease::InOutSine, 0.5f, 0.5f},
        {Ease::InExpo, 0.5f, std::pow(2.0f, -5.0f)},
        {Ease::OutExpo, 0.5f, 1.0f - std::pow(2.0f, -5.0f)},
        {Ease::InOutExpo, 0.5f, 0.5f},
        {Ease::InCirc, 0.5f, 1.0f - std::sqrt(0.75f)},
        {Ease::OutCirc, 0.5f, std::sqrt(0.75f)},
        {Ease::InBack, 0.5f, 0.125f * ((s + 1.0f) - 2.0f * s)},
        {Ease::OutBack, 0.5f, 1.0f - 0.125f * ((s + 1.0f) - 2.0f * s)},
        {Ease::OutBounce, 0.5f, 7.5625f * (0.5f - 1.5f / 2.75f) * (0.5f - 1.5f / 2.75f) + 0.75f},
        {Ease::InBounce, 0.5f, 1.0f - (7.5625f * (0.5f - 1.5f / 2.75f) * (0.5f - 1.5f / 2.75f) + 0.75f)},
        {Ease::InOutBounce, 0.5f, 0.5f},
        {Ease::InOutElastic, 0.5f, 0.5f},
    };
    for (const Point& p : points) {
        SCOPED_TRACE(std::string(tween::EaseName(p.ease)) + " at " + std::to_string(p.t));
        EXPECT_NEAR(tween::Evaluate(p.ease, p.t), p.value, 1e-4f);
    }
}

TEST(Ease, BackOvershootsAndElasticOscillatesPastTheEnd) {
    float lowest = 1.0f, highest = 0.0f;
    // Steps of 0.01 are fine enough to meet the extremes: with the default overshoot InBack is
    // lowest near t = 0.42 and OutBack highest near t = 0.58.
    for (int i = 1; i < 100; ++i) {
        const float t = static_cast<float>(i) / 100.0f;
        lowest = std::min(lowest, tween::Evaluate(Ease::InBack, t));
        highest = std::max(highest, tween::Evaluate(Ease::OutBack, t));
    }
    EXPECT_NEAR(lowest, -0.1f, 0.005f); // the classic 10 % overshoot
    EXPECT_NEAR(highest, 1.1f, 0.005f);
    // A larger overshoot swings further.
    EXPECT_GT(tween::Evaluate(Ease::OutBack, 0.7f, 4.0f), tween::Evaluate(Ease::OutBack, 0.7f));
    float elasticHigh = 0.0f;
    for (int i = 1; i < 100; ++i)
        elasticHigh =
            std::max(elasticHigh, tween::Evaluate(Ease::OutElastic, static_cast<float>(i) / 100.0f));
    EXPECT_GT(elasticHigh, 1.2f);
}

// For each pair In(t) must equal 1 - Out(1 - t): InQuad(0.3) is 0.09 and OutQuad(0.7) is 0.91.
TEST(Ease, InAndOutMirrorEachOther) {
    const Ease pairs[][2] = {{Ease::InQuad, Ease::OutQuad},     {Ease::InCubic, Ease::OutCubic},
                             {Ease::InExpo, Ease::OutExpo},     {Ease::InCirc, Ease::OutCirc},
                             {Ease::InBounce, Ease::OutBounce}, {Ease::InSine, Ease::OutSine}};
    for (const auto& pair : pairs) {
        SCOPED_TRACE(tween::EaseName(pair[0]));
        for (float t : {0.1f, 0.3f, 0.6f, 0.9f})
            EXPECT_NEAR(tween::Evaluate(pair[0], t), 1.0f - tween::Evaluate(pair[1], 1.0f - t), 1e-4f);
    }
}

} // namespace
