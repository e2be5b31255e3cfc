/*
 * Checks the car tuning records as plain data, without reading asset files. A recorder passed to a
 * record's Visit collects field names and numbers, which pins down the names, their order and the
 * default values. A writer goes the other way, setting fields by dotted path so that the results
 * can be read back through the accessors. The last tests feed records filled in this way to the
 * free functions that derive speeds, capacities, shift counts and shift judgements. Each test
 * builds its own records, so the tests can run in any order.
 */
#include "game/car/setting/CarSetting.h"
#include "game/car/setting/DerivedValues.h"
#include "game/car/setting/SlopeSetting.h"
#include "game/car/setting/WheelSuspensionSetting.h"
#include "tests/support/FieldAccess.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Game::Car::Setting {
namespace {

using testing_fields::FieldRecorder;
using testing_fields::WriteFields;

// Works for any record with a Visit method that accepts a recorder. The record is taken by
// non-const reference, so a caller cannot pass a const one even though only reading is wanted
// here. The recorder is returned by value and can be kept after the call.
template <class Record>
FieldRecorder FieldsOf(Record& record) {
    FieldRecorder recorder;
    record.Visit(recorder);
    return recorder;
}

// The loader fills assets by these names, in this order: a field missing from a list, misspelt or
// moved would silently keep its default.
TEST(SettingFieldLists, NameEveryFieldInDeclarationOrder) {
    CarSetting car;
    // Vectors compare element by element, so two swapped names fail just as a missing one does.
    // Fields of a nested record appear under their owner's name and a dot, at the place where the
    // owner is visited. A new, renamed or moved field needs the same change here.
    EXPECT_EQ(FieldsOf(car).names, (std::vector<std::string>{
                                       "gearInfos",
                                       "shiftInterval",
                                       "perfectShiftAngle",
                                       "perfectShiftRange",
                                       "lateShiftAngle",
                                       "minShiftAngle",
                                       "pointerDownCurve",
                                       "dynamicControl.upForce",
                                       "dynamicControl.rotForceInAirNormal",
                                       "dynamicControl.no2RotForceInAir",
                                       "dynamicControl.maxAngularSpeed",
                                       "dynamicControl.collisionAngularVelocityIncreaseMaxSpeed",
                                       "dynamicControl.collisionAngularVelocityMaxIncreaseCorrespondMinSpeed",
                                       "dynamicControl.collisionAngularVelocityMaxIncreaseCorrespondMaxSpeed",
                                       "dynamicControl.collisionAngularVelocityIncreaseIntervalTime",
                                       "speedProperty.baseSpeed",
                                       "speedProperty.maxTorqueForce",
                                       "speedProperty.torqueForceCurve",
                                       "no2Property.baseNO2Capacity",
                                       "no2Property.no2ConsumeVelocity",
                                       "no2Property.no2MinConsumption",
                                       "no2Property.baseNO2Acc",
                                       "no2Property.perfectShiftNO2Fill",
                                       "no2Property.goodShiftNO2Fill",
                                       "no2Property.lateShiftNO2Fill",
                                       "no2Property.no2InAirAccelerationForce",
                                       "damageProperty.collideMeshDeformMinCollideSpeed",
                                       "damageProperty.collideMeshDeformRadius",
                                       "damageProperty.collideMeshDeformMaxReplacement",
                                       "damageProperty.dropPartMinCollideSpeed",
                                       "damageProperty.dropPartMinCountByCollide",
                                       "damageProperty.dropPartMaxCountByCollide",
                                       "damageProperty.dropPartMaxDistanceToCollisionCenter",
                                       "perfectBoostEffect",
                                       "goodBoostEffect",
                                       "lateBoostEffect",
                                       "shiftPostBan",
                                       "lateShiftFXColor",
                                       "goodShiftFXColor",
                                       "perfectShiftFXColor",
                                       "shiftFXConstantTime",
                                       "shiftFXScaleCurve"}));

    GearInfo gear;
    EXPECT_EQ(FieldsOf(gear).names,
              (std::vector<std::string>{"pointerMaxSpeed", "pointerSpeedCurve", "pointerDecreaseAmount"}));

    WheelSuspensionSetting suspension;
    EXPECT_EQ(FieldsOf(suspension).names,
              (std::vector<std::string>{
                  "springMaxLength", "springMaxForce", "springForceCurve", "damperBumpForce",
                  "damperReboundForce", "damperBumpForceCurve", "damperReboundForceCurve",
                  "suspensionForceToRigidbodyForcePercentCurve", "recoilMaxSpeed", "recoilDamp"}));

    SlopeSetting slope;
    EXPECT_EQ(FieldsOf(slope).names,
              (std::vector<std::string>{"maxDeceleration", "no2ForwardAcceleration", "maxVelocity"}));
}

TEST(SettingDefaults, FreshRecordsStartWithTheirListedValues) {
    CarSetting car;
    const FieldRecorder carFields = FieldsOf(car);
    WheelSuspensionSetting wheel;
    const FieldRecorder wheelFields = FieldsOf(wheel);
    SlopeSetting slope;
    const FieldRecorder slopeFields = FieldsOf(slope);

    // Each row refers to one of the three recorders above rather than copying it, so those locals
    // have to outlive the table.
    struct Case {
        const FieldRecorder& fields;
        const char* path;
        // Held as a double but compared as a float below. That lets 0.1 match a field set from
        // 0.1f, although the two differ as doubles: 0.1f widens to about 0.1000000015.
        double value;
    };
    const Case cases[] = {
        {carFields, "shiftInterval", 0},
        {carFields, "dynamicControl.upForce", 0},
        {carFields, "dynamicControl.collisionAngularVelocityIncreaseMaxSpeed", 1.5},
        {carFields, "dynamicControl.collisionAngularVelocityMaxIncreaseCorrespondMinSpeed", 1},
        {carFields, "dynamicControl.collisionAngularVelocityMaxIncreaseCorrespondMaxSpeed", 20},
        {carFields, "dynamicControl.collisionAngularVelocityIncreaseIntervalTime", 0.1},
        {carFields, "speedProperty.baseSpeed", 50},
        {carFields, "speedProperty.maxTorqueForce", 30000},
        {carFields, "no2Property.baseNO2Capacity", 0},
        {carFields, "no2Property.no2InAirAccelerationForce", 5},
        {carFields, "damageProperty.collideMeshDeformMinCollideSpeed", 10},
        {carFields, "damageProperty.collideMeshDeformRadius", 0.2},
        {carFields, "damageProperty.collideMeshDeformMaxReplacement", 0.3},
        {carFields, "damageProperty.dropPartMinCollideSpeed", 10},
        {carFields, "damageProperty.dropPartMinCountByCollide", 0},
        {carFields, "damageProperty.dropPartMaxCountByCollide", 0},
        {carFields, "damageProperty.dropPartMaxDistanceToCollisionCenter", 1},
        {wheelFields, "springMaxLength", 0.5},
        {wheelFields, "springMaxForce", 5000},
        {wheelFields, "damperBumpForce", 4200},
        {wheelFields, "damperReboundForce", 4400},
        {wheelFields, "recoilMaxSpeed", 1},
        {wheelFields, "recoilDamp", 5},
        {slopeFields, "maxDeceleration", 0},
        {slopeFields, "no2ForwardAcceleration", 20},
        {slopeFields, "maxVelocity", 100},
    };
    for (const Case& c : cases) {
        // Stops the test with the path in the message when a name was not recorded as a number.
        // Otherwise the lookup on the next line would fail without saying which row was at fault.
        ASSERT_EQ(c.fields.numbers.count(c.path), 1u) << c.path;
        EXPECT_FLOAT_EQ(c.fields.numbers.at(c.path), c.value) << c.path;
    }
    // The table above only covers numbers, so the gear list and the colour are checked through
    // their accessors: both start empty.
    EXPECT_TRUE(car.GearInfos().empty());
    EXPECT_TRUE(car.PerfectShiftFXColor().empty());
}

TEST(SettingDefaults, CurvesHaveTheirListedShapes) {
    const CarSpeedProperty speed;
    const GearInfo gear;
    const WheelSuspensionSetting wheel;
    // Each default is a straight line from (0, at0) to (1, at1). Sampled between the keys too: an
    // eased curve through the same keys matches at 0, 0.5 and 1 but not at the quarters.
    struct Case {
        const char* name;
        const math::AnimationCurve& curve;
        float at0, at1;
    };
    const Case cases[] = {
        {"torqueForceCurve falls from 1 to 0", speed.TorqueForceCurve(), 1.0f, 0.0f},
        {"pointerSpeedCurve is 1 throughout", gear.PointerSpeedCurve(), 1.0f, 1.0f},
        {"springForceCurve", wheel.SpringForceCurve(), 0.0f, 1.0f},
        {"damperBumpForceCurve", wheel.DamperBumpForceCurve(), 0.0f, 1.0f},
        {"damperReboundForceCurve", wheel.DamperReboundForceCurve(), 0.0f, 1.0f},
        {"suspensionForceToRigidbodyForcePercentCurve", wheel.SuspensionForceToRigidbodyForcePercentCurve(),
         0.0f, 1.0f},
    };
    for (const Case& c : cases) {
        // Has to be an ASSERT, because the next lines index keys 0 and 1. It also catches a
        // surplus key lying on the line, which the sampling below could not notice.
        ASSERT_EQ(c.curve.length(), 2) << c.name;
        EXPECT_FLOAT_EQ(c.curve[0].time, 0.0f) << c.name;
        EXPECT_FLOAT_EQ(c.curve[1].time, 1.0f) << c.name;
        // Eighths are exact in binary floating point, so t carries no rounding error, and the nine
        // samples include both ends and the quarters.
        for (int k = 0; k <= 8; ++k) {
            const float t = static_cast<float>(k) / 8.0f;
            // The expected value is linear interpolation between the two ends. For
            // torqueForceCurve at k = 2, t is 0.25 and the line gives 1 + (0 - 1) * 0.25 = 0.75,
            // while a smoothstep-eased fall would give about 0.844, far outside the tolerance.
            EXPECT_NEAR(c.curve.Evaluate(t), c.at0 + (c.at1 - c.at0) * t, 1e-6f) << c.name << " at " << t;
        }
    }
}

TEST(SettingFields, LoaderWritesReachTheAccessorsThroughNestedRecordsAndLists) {
    CarSetting car;
    // The first list sets numbers by path and the second sets list lengths. A fresh car has no
    // gears, so the length of 3 is what makes room for the entry addressed as gearInfos.1, where
    // the index counts from zero.
    WriteFields(car,
                {{"shiftFXConstantTime", 0.4},
                 {"speedProperty.baseSpeed", 62},
                 {"no2Property.baseNO2Capacity", 80},
                 {"damageProperty.dropPartMaxCountByCollide", 3},
                 {"gearInfos.1.pointerMaxSpeed", 240}},
                {{"gearInfos", 3}});
    EXPECT_FLOAT_EQ(car.ShiftFXConstantTime(), 0.4f);
    EXPECT_FLOAT_EQ(car.SpeedProperty().BaseSpeed(), 62.0f);
    EXPECT_FLOAT_EQ(car.No2Property().BaseNO2Capacity(), 80.0f);
    EXPECT_EQ(car.DamageProperty().DropPartMaxCountByCollide(), 3);
    // Guards the indexing below, which reaches entry 2.
    ASSERT_EQ(car.GearInfos().size(), 3u);
    // Entry 0 keeps its default while entry 1 takes 240, which shows that the index in the path
    // selects a single entry and the write does not spill into its neighbour.
    EXPECT_FLOAT_EQ(car.GearInfos()[0].PointerMaxSpeed(), 0.0f);
    EXPECT_FLOAT_EQ(car.GearInfos()[1].PointerMaxSpeed(), 240.0f);
    // New list entries start as fresh records.
    EXPECT_FLOAT_EQ(car.GearInfos()[2].PointerSpeedCurve().Evaluate(0.7f), 1.0f);
}

TEST(DerivedValues, CombineSettingsWithUpgradeRows) {
    CarSetting car;
    WriteFields(car, {{"speedProperty.baseSpeed", 40}, {"no2Property.baseNO2Capacity", 100}});
    // The upgrade value acts as a fraction added on top of the base: 40 * (1 + 0.25) = 50, and a
    // fraction of 0 leaves 40 unchanged. The capacity below follows the same rule, 100 * (1 + 0.5)
    // = 150.
    EXPECT_FLOAT_EQ(EngineBaseSpeed(car.SpeedProperty(), 0.25f), 50.0f);
    EXPECT_FLOAT_EQ(EngineBaseSpeed(car.SpeedProperty(), 0.0f), 40.0f);
    EXPECT_FLOAT_EQ(NO2Capacity(car.No2Property(), 0.5f), 150.0f);
    // The flag decides whether the multiplier applies. When it is false the result is 1, which
    // leaves a product unchanged, rather than 0, which would wipe it out.
    EXPECT_FLOAT_EQ(PointerSpeedMultiplier(true, 1.3f), 1.3f);
    EXPECT_FLOAT_EQ(PointerSpeedMultiplier(false, 1.3f), 1.0f);
    EXPECT_FLOAT_EQ(SlopeSpeedCapMultiplier(true, 1.2f), 1.2f);
    EXPECT_FLOAT_EQ(SlopeSpeedCapMultiplier(false, 1.2f), 1.0f);
}

TEST(DerivedValues, ShiftsPerRaceIsTheGearCount) {
    CarSetting none;
    EXPECT_EQ(ShiftsPerRace(none), 0);
    CarSetting five;
    // Only the list length is set and the gears keep their defaults, so the count depends on the
    // number of entries and not on their contents. Five gears give five shifts, not four.
    WriteFields(five, {}, {{"gearInfos", 5}});
    EXPECT_EQ(ShiftsPerRace(five), 5);
}

TEST(DerivedValues, GaugeWindowsJudgeTheAngle) {
    CarSetting car;
    // The range is a half-width around the perfect angle, so 120 and 10 give a perfect band from
    // 110 to 130. Good fills the rest of the span from 30 to 150.
    WriteFields(car, {{"minShiftAngle", 30},
                      {"lateShiftAngle", 150},
                      {"perfectShiftAngle", 120},
                      {"perfectShiftRange", 10}});
    struct Case {
        float angle;
        ShiftType expected;
    };
    // The rows sit on and just beside each edge. Exactly 30 and exactly 150 are still Good, so
    // NotReady needs an angle below the minimum and Late one above the limit. The ends of the
    // perfect band, 110 and 130, do not belong to it and also judge as Good.
    const Case cases[] = {
        {0.0f, ShiftType::NotReady},  {29.9f, ShiftType::NotReady}, {30.0f, ShiftType::Good},
        {110.0f, ShiftType::Good},    {110.5f, ShiftType::Perfect}, {120.0f, ShiftType::Perfect},
        {129.5f, ShiftType::Perfect}, {130.0f, ShiftType::Good},    {150.0f, ShiftType::Good},
        {150.1f, ShiftType::Late},    {180.0f, ShiftType::Late},
    };
    for (const Case& c : cases)
        EXPECT_EQ(JudgeShiftAngle(car, c.angle), c.expected) << c.angle;

    // Windows that overlap resolve in the listed order: NotReady, then Late, then Perfect.
    CarSetting overlapping;
    // Here the perfect band runs from 40 to 160 and covers both other limits. 45 lies inside it
    // but below 50, so NotReady wins; 120 lies inside it but above 100, so Late wins; 60 breaks
    // neither limit and stays Perfect. Testing the perfect band first would change the first two
    // results.
    WriteFields(overlapping, {{"minShiftAngle", 50},
                              {"lateShiftAngle", 100},
                              {"perfectShiftAngle", 100},
                              {"perfectShiftRange", 60}});
    EXPECT_EQ(JudgeShiftAngle(overlapping, 45.0f), ShiftType::NotReady);
    EXPECT_EQ(JudgeShiftAngle(overlapping, 120.0f), ShiftType::Late);
    EXPECT_EQ(JudgeShiftAngle(overlapping, 60.0f), ShiftType::Perfect);
}

} // namespace
} // namespace Game::Car::Setting
