#include "game/car/wheels/Suspension.h"

#include "game/car/setting/WheelSuspensionSetting.h"
#include "game/car/wheels/Wheel.h"
#include "tests/support/FieldAccess.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

namespace Game::Car::Wheels {
namespace {

using Setting::WheelSuspensionSetting;

constexpr float kDt = 0.02f;
constexpr float kSkin = 0.01f;

// With the fresh tuning: full length 0.5 m, 5000 at full compression, linear curves.
class SuspensionStep : public ::testing::Test {
protected:
    // Drives the spring to `length` with one grounded step from wherever it is.
    void GroundAt(float length) {
        suspension.Step(true, suspension.SpringLength() - length + kSkin, kSkin, 1.0f, kDt);
    }

    Suspension suspension;
};

TEST_F(SuspensionStep, ANewSuspensionIsFullyExtendedAtRest) {
    EXPECT_FLOAT_EQ(suspension.SpringLength(), 0.5f);
    EXPECT_FLOAT_EQ(suspension.PrevSpringLength(), 0.5f);
    EXPECT_FALSE(suspension.SpringBottomOut());
    EXPECT_FLOAT_EQ(suspension.SpringMaxLength(), 0.5f);
    EXPECT_FLOAT_EQ(suspension.SpringMaxForce(), 5000.0f);
}

TEST_F(SuspensionStep, GroundedLengthFollowsThePenetrationAndClampsWithFlags) {
    struct Case {
        const char* name;
        float penetration;
        float length;
        bool bottomOut;
        bool overExtended;
    };
    const Case cases[] = {
        {"resting a skin deep keeps its length", kSkin, 0.5f, false, false},
        {"0.1 deep shortens by 0.1 less the skin", 0.11f, 0.4f, false, false},
        {"deeper than the spring bottoms out", 0.7f, 0.0f, true, false},
        {"nearly the whole spring is still not a bottom-out", 0.5f, kSkin, false, false},
        {"touching the rim over-extends by the skin", 0.0f, 0.5f, false, true},
    };
    for (const Case& c : cases) {
        Suspension s;
        s.Step(true, c.penetration, kSkin, 1.0f, kDt);
        EXPECT_NEAR(s.SpringLength(), c.length, 1e-6f) << c.name;
        EXPECT_EQ(s.SpringBottomOut(), c.bottomOut) << c.name;
        EXPECT_EQ(s.SpringOverExtended(), c.overExtended) << c.name;
        EXPECT_FLOAT_EQ(s.RecoilSpeed(), 0.0f) << c.name;
    }
}

TEST_F(SuspensionStep, BottomOutHoldsThroughTheAirUntilTheNextGroundedStep) {
    suspension.Step(true, 0.9f, kSkin, 1.0f, kDt);
    ASSERT_TRUE(suspension.SpringBottomOut());
    for (int i = 0; i < 5; ++i) {
        suspension.Step(false, 0.0f, kSkin, 1.0f, kDt);
        EXPECT_TRUE(suspension.SpringBottomOut()) << i;
    }
    EXPECT_GT(suspension.SpringLength(), 0.0f);
    GroundAt(suspension.SpringLength());
    EXPECT_FALSE(suspension.SpringBottomOut());
}

TEST_F(SuspensionStep, SpringAndDamperForces) {
    // Compressing from 0.5 to 0.45 in one step: 10 % compression, and the spring moved a tenth of
    // its full length in the step, a speed ratio of 0.1.
    GroundAt(0.45f);
    EXPECT_NEAR(suspension.SpringVelocity(), -2.5f, 1e-4f);
    EXPECT_NEAR(suspension.SpringCompressionPercent(), 0.1f, 1e-6f);
    EXPECT_NEAR(suspension.SpringCurrentForce(), 500.0f, 1e-2f);
    EXPECT_NEAR(suspension.DamperCurrentForce(), 420.0f, 1e-2f);
    EXPECT_NEAR(suspension.CurrentSuspensionForce(), 920.0f, 1e-2f);

    // Extending back to 0.5: the rebound damper pulls, and outweighs the spring.
    GroundAt(0.5f);
    EXPECT_NEAR(suspension.DamperCurrentForce(), -440.0f, 1e-2f);
    EXPECT_NEAR(suspension.SpringCurrentForce(), 0.0f, 1e-3f);
    EXPECT_FLOAT_EQ(suspension.CurrentSuspensionForce(), 0.0f); // never pulls the body down

    // Holding still at 0.25: half compression, no damper force on the linear curves.
    GroundAt(0.25f);
    GroundAt(0.25f);
    EXPECT_FLOAT_EQ(suspension.SpringVelocity(), 0.0f);
    EXPECT_NEAR(suspension.CurrentSuspensionForce(), 2500.0f, 1e-2f);
}

TEST_F(SuspensionStep, AStillSpringReadsTheBumpCurveAtRatioZero) {
    WheelSuspensionSetting tuned;
    testing_fields::FieldWriter writer;
    // Curves that are nonzero at ratio 0 and differ, so the test sees which one was read.
    writer.curves["damperBumpForceCurve"] = math::AnimationCurve::Linear(0.0f, 0.25f, 1.0f, 1.0f);
    writer.curves["damperReboundForceCurve"] = math::AnimationCurve::Linear(0.0f, 0.5f, 1.0f, 1.0f);
    tuned.Visit(writer);
    suspension.SetSuspensionSetting(std::make_shared<const WheelSuspensionSetting>(tuned));

    GroundAt(0.3f);
    GroundAt(0.3f);
    EXPECT_FLOAT_EQ(suspension.SpringVelocity(), 0.0f);
    EXPECT_NEAR(suspension.DamperCurrentForce(), 4200.0f * 0.25f, 1e-2f);
    EXPECT_NEAR(suspension.CurrentSuspensionForce(), 5000.0f * 0.4f + 4200.0f * 0.25f, 1e-1f);

    // In the air a spring held at full length is still too, and reads the same curve.
    Suspension airborne;
    airborne.SetSuspensionSetting(std::make_shared<const WheelSuspensionSetting>(tuned));
    airborne.Step(false, 0.0f, kSkin, 1.0f, kDt);
    EXPECT_NEAR(airborne.DamperCurrentForce(), 4200.0f * 0.25f, 1e-2f);
    EXPECT_FLOAT_EQ(airborne.SpringCurrentForce(), 0.0f);
}

TEST_F(SuspensionStep, AirborneSpringRecoilsTowardsFullLength) {
    GroundAt(0.25f);
    suspension.Step(false, 0.0f, kSkin, 1.0f, kDt);
    // Recoil gains half of recoilMaxSpeed at half compression, moves the spring by it and loses
    // recoilDamp x the distance moved.
    EXPECT_NEAR(suspension.SpringLength(), 0.26f, 1e-6f);
    EXPECT_NEAR(suspension.RecoilSpeed(), 0.5f - 0.01f * 5.0f, 1e-6f);
    EXPECT_FLOAT_EQ(suspension.SpringCurrentForce(), 0.0f);
    EXPECT_LT(suspension.DamperCurrentForce(), 0.0f);
    EXPECT_FLOAT_EQ(suspension.CurrentSuspensionForce(), 0.0f);

    // It grows every step until nearly full, may overshoot (the airborne length is not clamped) and
    // settles at full length.
    int step = 0;
    for (; step < 400 && suspension.SpringLength() < 0.45f; ++step) {
        const float before = suspension.SpringLength();
        suspension.Step(false, 0.0f, kSkin, 1.0f, kDt);
        ASSERT_GT(suspension.SpringLength(), before) << step;
    }
    for (; step < 400; ++step)
        suspension.Step(false, 0.0f, kSkin, 1.0f, kDt);
    EXPECT_NEAR(suspension.SpringLength(), 0.5f, 2e-3f);
    EXPECT_NEAR(suspension.SpringCompressionPercent(), 0.0f, 4e-3f);
}

TEST_F(SuspensionStep, ForcePercentBlendsTheGroundedLengthFromFullLength) {
    suspension.Step(true, 0.21f, kSkin, 0.5f, kDt);
    EXPECT_NEAR(suspension.SpringLength(), 0.4f, 1e-6f);
}

TEST_F(SuspensionStep, ChangingTheTuningStartsTheSpringAfresh) {
    WheelSuspensionSetting longer;
    testing_fields::WriteFields(longer, {{"springMaxLength", 0.8}});
    GroundAt(0.2f);
    suspension.SetSuspensionSetting(std::make_shared<const WheelSuspensionSetting>(longer));
    EXPECT_FLOAT_EQ(suspension.SpringLength(), 0.8f);
    suspension.SetSuspensionSetting(nullptr);
    EXPECT_FLOAT_EQ(suspension.SpringMaxLength(), 0.5f);
    EXPECT_FLOAT_EQ(suspension.SpringLength(), 0.5f);
}

// Loaded tuning goes through the field lists, not the setters: the bounds must hold there too. A
// spring length of 0 used to divide by zero in the step (NaN forces).
TEST(WheelTuningFields, OutOfRangeValuesAreRefusedNamingTheField) {
    const struct {
        const char* field;
        double value;
    } suspensionCases[] = {
        {"springMaxLength", 0.0},  {"springMaxLength", -0.2},    {"springMaxForce", -1.0},
        {"damperBumpForce", -1.0}, {"damperReboundForce", -1.0}, {"recoilMaxSpeed", -1.0},
        {"recoilDamp", -1.0},
    };
    for (const auto& c : suspensionCases) {
        WheelSuspensionSetting setting;
        try {
            testing_fields::WriteFields(setting, {{c.field, c.value}});
            ADD_FAILURE() << c.field << " = " << c.value << " was accepted";
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find(std::string("\"") + c.field + "\""), std::string::npos)
                << e.what();
        }
        EXPECT_FLOAT_EQ(setting.SpringMaxLength(), 0.5f) << c.field;
    }

    const struct {
        const char* field;
        double value;
    } wheelCases[] = {{"radius", 0.0}, {"mass", -1.0}, {"raycastCount", -1.0}, {"raycastSkinLength", -0.1}};
    for (const auto& c : wheelCases) {
        Wheel wheel;
        EXPECT_THROW(testing_fields::WriteFields(wheel, {{c.field, c.value}}), std::invalid_argument)
            << c.field;
        EXPECT_FLOAT_EQ(wheel.Radius(), 0.5f) << c.field;
    }
}

TEST(WheelTuningFields, ValuesInRangeLoad) {
    WheelSuspensionSetting setting;
    testing_fields::WriteFields(setting, {{"springMaxLength", 0.3}, {"recoilDamp", 0.0}});
    EXPECT_FLOAT_EQ(setting.SpringMaxLength(), 0.3f);
    EXPECT_FLOAT_EQ(setting.RecoilDamp(), 0.0f);
}

} // namespace
} // namespace Game::Car::Wheels
