#include "game/car/components/CarEngine.h"
#include "game/car/components/CarGearBox.h"
#include "game/car/components/CarNO2Accumulator.h"
#include "game/car/components/CarPlayerInput.h"
#include "game/car/components/CarPointerControl2D.h"
#include "tests/game/car/components/CarTestSupport.h"

#include <cmath>
#include <optional>

namespace car_test {
namespace {

using Game::Car::CarEngine;
using Game::Car::CarGearBox;
using Game::Car::CarNO2Accumulator;
using Game::Car::CarPlayerInput;
using Game::Car::CarPointerControl2D;

// Five gears whose falls are 10, 20, 30, 40 and 50 degrees; the gauge judges NotReady below 60,
// Perfect strictly inside 110 … 130, Late above 150. Base speed 50 m/s: a Perfect adds 15, a Good
// 5, a Late 2.5. NO2 holds 100: a Perfect refills 30 %, a Good 20 %, a Late 10 %.
std::map<std::string, double> GaugeSetting(int gears = 5) {
    std::map<std::string, double> n{
        {"minShiftAngle", 60},
        {"perfectShiftAngle", 120},
        {"perfectShiftRange", 10},
        {"lateShiftAngle", 150},
        {"shiftPostBan", 0.5},
        {"shiftInterval", 0.2},
        {"perfectBoostEffect", 0.3},
        {"goodBoostEffect", 0.1},
        {"lateBoostEffect", 0.05},
        {"speedProperty.baseSpeed", 50},
        {"no2Property.baseNO2Capacity", 100},
        {"no2Property.perfectShiftNO2Fill", 0.3},
        {"no2Property.goodShiftNO2Fill", 0.2},
        {"no2Property.lateShiftNO2Fill", 0.1},
    };
    for (int g = 0; g < gears; ++g) {
        n["gearInfos." + std::to_string(g) + ".pointerMaxSpeed"] = 100 + 20 * g;
        n["gearInfos." + std::to_string(g) + ".pointerDecreaseAmount"] = 10 * (g + 1);
    }
    return n;
}

class GearBoxTest : public CarFixture {
protected:
    // The boost stage's shift components, in the order the stage adds them.
    void Boost(int gears = 5) {
        MakeCar(GaugeSetting(gears), {{"gearInfos", static_cast<std::size_t>(gears)}});
        car->AddComponent(new CarEngine());
        car->AddComponent(new CarGearBox());
        car->AddComponent(new CarPointerControl2D());
        car->AddComponent(new CarPlayerInput());
        car->AddComponent(new CarNO2Accumulator());
        engine = car->GetComponent<CarEngine>(CarEngine::UniqueId());
        gearBox = car->GetComponent<CarGearBox>(CarGearBox::UniqueId());
        pointer = car->GetComponent<CarPointerControl2D>(CarPointerControl2D::UniqueId());
        no2 = car->GetComponent<CarNO2Accumulator>(CarNO2Accumulator::UniqueId());
        ASSERT_TRUE(engine && gearBox && pointer && no2);
    }

    CarEngine* engine = nullptr;
    CarGearBox* gearBox = nullptr;
    CarPointerControl2D* pointer = nullptr;
    CarNO2Accumulator* no2 = nullptr;
};

TEST_F(GearBoxTest, TheGaugeJudgesByItsAnglesWithStrictPerfectEdges) {
    Boost();
    const struct {
        float angle;
        ShiftType expected;
    } cases[] = {
        {59.99f, ShiftType::NotReady}, {60.0f, ShiftType::Good},      {110.0f, ShiftType::Good},
        {110.01f, ShiftType::Perfect}, {129.99f, ShiftType::Perfect}, {130.0f, ShiftType::Good},
        {150.0f, ShiftType::Good},     {150.01f, ShiftType::Late},    {180.0f, ShiftType::Late},
    };
    for (const auto& c : cases) {
        pointer->SetPointerAngle(c.angle);
        EXPECT_EQ(pointer->GetShiftType(), c.expected) << "at " << c.angle << " deg";
    }
}

// One press after another, each past the previous one's cooldown: what it is judged, what it does
// to the gear, combo, shift count, target speed and NO2, the event it fires (with the values from
// before the shift) and where the pointer's fall ends.
TEST_F(GearBoxTest, EachJudgedPressAppliesItsShift) {
    Boost();
    no2->Consume(100.0f); // empty, so every refill shows
    LoopOnly(1);
    no2Percents.clear();
    const struct {
        float angle;
        ShiftType judged;
        int gear, combo, total;
        float targetSpeed, no2;
        std::optional<ShiftRecord> event;
        float fallsTo; // deg; the angle itself when nothing falls
    } presses[] = {
        {59.9f, ShiftType::NotReady, 0, 0, 0, 50.0f, 0.0f, std::nullopt, 59.9f},
        {60.0f, ShiftType::Good, 0, 0, 1, 55.0f, 0.2f, ShiftRecord{ShiftType::Good, 0, 0}, 50.0f},
        {120.0f, ShiftType::Perfect, 1, 1, 2, 70.0f, 0.5f, ShiftRecord{ShiftType::Perfect, 0, 1}, 100.0f},
        {125.0f, ShiftType::Perfect, 2, 2, 3, 85.0f, 0.8f, ShiftRecord{ShiftType::Perfect, 1, 2}, 95.0f},
        {150.5f, ShiftType::Late, 0, 0, 4, 87.5f, 0.9f, ShiftRecord{ShiftType::Late, 2, 3}, 140.5f},
        // The last allowed shift: a Perfect counts for combo and speed but keeps the gear.
        {129.9f, ShiftType::Perfect, 0, 1, 5, 102.5f, 1.0f, ShiftRecord{ShiftType::Perfect, 0, 4}, 109.9f},
        // All shifts used: only the count moves.
        {170.0f, ShiftType::Late, 0, 1, 6, 102.5f, 1.0f, std::nullopt, 170.0f},
    };
    for (const auto& p : presses) {
        SCOPED_TRACE("press at " + std::to_string(p.angle));
        shifts.clear();
        context.shiftReports.clear();
        pointer->SetPointerAngle(p.angle);
        gearBox->OnRecievedShiftOperation();
        EXPECT_EQ(gearBox->CurGear(), p.gear);
        EXPECT_EQ(gearBox->Combo(), p.combo);
        EXPECT_EQ(gearBox->TotalShiftTimes(), p.total);
        EXPECT_NEAR(engine->CurTargetSpeed(), p.targetSpeed, 1e-4f);
        EXPECT_NEAR(no2->NO2AmountPercent(), p.no2, 1e-5f);
        // Judged presses are reported, the NotReady one too; presses past the last shift are not.
        if (p.total <= 5) {
            ASSERT_EQ(context.shiftReports.size(), 1u);
            EXPECT_EQ(context.shiftReports[0], std::make_pair(3, p.judged));
        } else {
            EXPECT_TRUE(context.shiftReports.empty());
        }
        EXPECT_EQ(pointer->IsShifting(), p.event.has_value());
        EXPECT_EQ(gearBox->ShiftCD() > 0.0f, p.event.has_value());
        LoopOnly(15); // the fall (0.2 s) ends and the events arrive; the gearbox's cooldown waits
        EXPECT_NEAR(pointer->PointerAngle(), p.fallsTo, 1e-3f);
        if (p.event) {
            ASSERT_EQ(shifts.size(), 1u);
            EXPECT_EQ(shifts[0], *p.event);
        } else {
            EXPECT_TRUE(shifts.empty());
        }
        // Let the cooldown run out with the pointer low, so it cannot run off the gauge meanwhile.
        pointer->SetPointerAngle(0.0f);
        Frame(0.5f);
    }
    // A capped refill still fires, with percent 1.
    ASSERT_FALSE(no2Percents.empty());
    EXPECT_FLOAT_EQ(no2Percents.back(), 1.0f);
}

TEST_F(GearBoxTest, PressesNeedAnEdgeAndWaitForTheCooldown) {
    Boost();
    pointer->SetPointerAngle(70.0f); // Good
    TouchDown();
    Frame(0.0f);
    EXPECT_EQ(gearBox->TotalShiftTimes(), 1);
    // Holding through the cooldown and several windows makes no second shift.
    for (int i = 0; i < 60; ++i) {
        pointer->SetPointerAngle(i % 2 ? 120.0f : 160.0f);
        Frame();
    }
    EXPECT_EQ(gearBox->TotalShiftTimes(), 1);
    // Lifted and pressed again inside the cooldown: not judged, not reported, not counted.
    TouchUp();
    Frame(0.0f);
    context.shiftReports.clear();
    pointer->SetPointerAngle(120.0f);
    gearBox->OnRecievedShiftOperation(); // a shift starts its cooldown
    const int total = gearBox->TotalShiftTimes();
    LoopOnly(15);
    TouchDown();
    pointer->SetPointerAngle(120.0f);
    Frame(0.0f);
    EXPECT_EQ(gearBox->TotalShiftTimes(), total);
    EXPECT_EQ(context.shiftReports.size(), 1u); // only the direct one
    TouchUp();
    Frame(0.6f); // cooldown over
    TouchDown();
    pointer->SetPointerAngle(120.0f);
    Frame(0.0f);
    EXPECT_EQ(gearBox->TotalShiftTimes(), total + 1);
}

// The player's shift-timing offset judges a press where the rising pointer stood that long before
// the press arrived: at 100 deg/s, 50 ms is 5 degrees back across the Perfect window's edges
// (strictly inside 110 … 130).
TEST_F(GearBoxTest, TheTimingOffsetMovesAPressAcrossAWindowEdge) {
    Boost(10); // shifts enough for every case
    const struct {
        float angle;
        float offset; // s
        ShiftType judged;
    } cases[] = {
        {134.0f, 0.0f, ShiftType::Good},     {134.0f, 0.05f, ShiftType::Perfect},
        {112.0f, 0.0f, ShiftType::Perfect},  {112.0f, 0.05f, ShiftType::Good},
        {127.0f, -0.05f, ShiftType::Good},   {151.0f, 0.05f, ShiftType::Good},
        {62.0f, 0.05f, ShiftType::NotReady}, {62.0f, 0.0f, ShiftType::Good},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.angle) + " deg, offset " + std::to_string(c.offset) + " s");
        context.shiftTimingOffset = c.offset;
        context.shiftReports.clear();
        pointer->SetPointerAngle(c.angle, 100.0f);
        TouchDown();
        Frame(0.0f); // the gearbox judges before the pointer's own update of the frame
        ASSERT_EQ(context.shiftReports.size(), 1u);
        EXPECT_EQ(context.shiftReports[0].second, c.judged);
        TouchUp();
        Frame(0.6f); // the fall and the cooldown are over
    }
    // Where the pointer stands still (falling back, or held) the offset changes nothing.
    EXPECT_EQ(pointer->ShiftTypeAtAngle(134.0f), ShiftType::Good);
    pointer->SetPointerAngle(134.0f, 0.0f);
    EXPECT_EQ(pointer->GetShiftTypeAt(0.05f), ShiftType::Good);
}

TEST_F(GearBoxTest, ANotReadyPressStartsNoCooldown) {
    Boost();
    pointer->SetPointerAngle(10.0f);
    gearBox->OnRecievedShiftOperation();
    EXPECT_EQ(gearBox->TotalShiftTimes(), 0);
    EXPECT_LE(gearBox->ShiftCD(), 0.0f);
    pointer->SetPointerAngle(120.0f);
    gearBox->OnRecievedShiftOperation();
    EXPECT_EQ(gearBox->TotalShiftTimes(), 1);
    EXPECT_EQ(gearBox->CurGear(), 1);
}

TEST_F(GearBoxTest, APointerLeftAloneShiftsAutomaticallyAndFinallyRestsAtTheEnd) {
    Boost(2);
    for (int i = 0; i < 600 && gearBox->TotalShiftTimes() < gearBox->MaxShiftNum(); ++i)
        Frame();
    LoopOnly(2);
    ASSERT_EQ(gearBox->TotalShiftTimes(), 2);
    // Each time it passed 180, judged at the angle reached: Late (above 150), back to gear 0.
    ASSERT_EQ(shifts.size(), 2u);
    EXPECT_EQ(shifts[0], (ShiftRecord{ShiftType::Late, 0, 0}));
    EXPECT_EQ(shifts[1], (ShiftRecord{ShiftType::Late, 0, 1}));
    for (int i = 0; i < 200; ++i)
        Frame();
    EXPECT_FLOAT_EQ(pointer->PointerAngle(), 180.0f);
    EXPECT_EQ(gearBox->CurGear(), 0);
    EXPECT_EQ(shifts.size(), 2u);
}

TEST_F(GearBoxTest, TheFallNeverGoesBelowZero) {
    Boost();
    pointer->SetPointerAngle(62.0f); // Good in gear 0: falls by 10
    gearBox->OnRecievedShiftOperation();
    LoopOnly(15);
    EXPECT_NEAR(pointer->PointerAngle(), 52.0f, 1e-3f);
    pointer->OnShiftStart(500.0f);
    LoopOnly(15);
    EXPECT_FLOAT_EQ(pointer->PointerAngle(), 0.0f);
    EXPECT_FALSE(pointer->IsShifting());
}

TEST_F(GearBoxTest, TheRiseFollowsTheGearAndTheVariantsMultiplier) {
    context.variantA = true;
    context.pointerSpeedMultiplier = 1.5f;
    Boost();
    EXPECT_FLOAT_EQ(pointer->PointerSpeedMultiplier(), 1.5f);
    Frame(0.1f); // gear 0: 100 deg/s × 1.5
    EXPECT_NEAR(pointer->PointerAngle(), 15.0f, 1e-4f);
    // The area events follow the judgement as the pointer crosses into the windows.
    for (int i = 0; i < 20; ++i)
        Frame(0.05f);
    LoopOnly(1);
    ASSERT_GE(areas.size(), 1u);
    EXPECT_EQ(areas.front(), ShiftType::Good);
}

TEST_F(GearBoxTest, OutsideVariantATheMultiplierIsOne) {
    context.variantA = false;
    context.pointerSpeedMultiplier = 3.0f;
    Boost();
    EXPECT_FLOAT_EQ(pointer->PointerSpeedMultiplier(), 1.0f);
}

// An empty gear list allows no shift: the pointer does not move (it used to read gear 0 of an
// empty list every frame) and no press is judged or reported.
TEST_F(GearBoxTest, AnEmptyGearListAllowsNoShift) {
    Boost(0);
    EXPECT_EQ(gearBox->MaxShiftNum(), 0);
    TouchDown();
    for (int i = 0; i < 50; ++i)
        Frame();
    LoopOnly(1);
    EXPECT_FLOAT_EQ(pointer->PointerAngle(), 0.0f);
    EXPECT_TRUE(shifts.empty());
    EXPECT_TRUE(context.shiftReports.empty());
    EXPECT_EQ(gearBox->CurGear(), 0);
    EXPECT_FLOAT_EQ(engine->CurTargetSpeed(), 50.0f);
}

TEST_F(GearBoxTest, AFallStillRunningWhenTheComponentsGoEndsSilently) {
    Boost();
    pointer->SetPointerAngle(120.0f);
    gearBox->OnRecievedShiftOperation();
    LoopOnly(1);
    areas.clear();
    car->RemoveComponent(CarPointerControl2D::UniqueId());
    LoopOnly(20);
    EXPECT_TRUE(areas.empty());
}

TEST_F(GearBoxTest, OnlyThePlayersCarStartsShifts) {
    context.playerCar = false;
    Boost();
    pointer->SetPointerAngle(120.0f);
    gearBox->OnRecievedShiftOperation();
    LoopOnly(15);
    EXPECT_TRUE(shifts.empty());
    EXPECT_FALSE(pointer->IsShifting());
    EXPECT_EQ(gearBox->CurGear(), 1); // the gear and speed still move
    EXPECT_FLOAT_EQ(engine->CurTargetSpeed(), 65.0f);
}

} // namespace
} // namespace car_test
