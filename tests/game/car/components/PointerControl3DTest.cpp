#include "game/car/components/Car3DPointerEntity.h"
#include "game/car/components/CarGearBox.h"
#include "game/car/components/CarPlayerInput.h"
#include "game/car/components/CarPointerControl3D.h"
#include "platform/engine/Time.h"
#include "platform/ui/TextMesh.h"
#include "tests/game/car/components/CarTestSupport.h"

#include <cmath>

namespace car_test {
namespace {

using Game::Car::Car3DPointerEntity;
using Game::Car::CarGearBox;
using Game::Car::CarPlayerInput;
using Game::Car::CarPointerControl3D;
using Game::Utility::RangeFloat;

class PointerControl3DTest : public CarFixture {
protected:
    void SetUp() override {
        CarFixture::SetUp();
        MakeCar({{"shiftPostBan", 0.5},
                 {"gearInfos.0.pointerDecreaseAmount", 10},
                 {"gearInfos.1.pointerDecreaseAmount", 10},
                 {"gearInfos.2.pointerDecreaseAmount", 10}},
                {{"gearInfos", 3}});
        car->AddComponent(new CarGearBox());
        car->AddComponent(new CarPointerControl3D());
        car->AddComponent(new CarPlayerInput());
        gearBox = car->GetComponent<CarGearBox>(CarGearBox::UniqueId());
        control = car->GetComponent<CarPointerControl3D>(CarPointerControl3D::UniqueId());
    }

    // A pointer entity as the template makes it: a needle swinging over −60 … 60 at 90 deg/s,
    // Perfect inside ±10, Good inside ±30.
    Car3DPointerEntity* MakePointer(RangeFloat swing = {-60.0f, 60.0f}) {
        auto* object = engine::GameObject::Create("Pointer3D");
        needle = engine::GameObject::Create("Needle", object->transform())->transform();
        auto* text = engine::GameObject::Create("Speed", object->transform())->AddComponent<ui::TextMesh>();
        auto* pointer = object->AddComponent<Car3DPointerEntity>();
        pointer->SetPointerRoot(needle);
        pointer->SetAngleRanges(swing, {-10.0f, 10.0f}, {-30.0f, 30.0f});
        pointer->SetSwing(90.0f, math::AnimationCurve::Constant(0.0f, 1.0f, 1.0f));
        pointer->SetSpeedShowText(text);
        pointer->OnInit({});
        pointer->OnShow({});
        return pointer;
    }

    void SetNeedle(float degrees) { needle->SetLocalEulerAngles({0.0f, 0.0f, degrees}); }

    CarGearBox* gearBox = nullptr;
    CarPointerControl3D* control = nullptr;
    engine::Transform* needle = nullptr;
};

TEST_F(PointerControl3DTest, WithoutItsEntityEveryPressIsNotReady) {
    // No entity system here: the show is refused at once, nothing stays pending.
    EXPECT_FALSE(control->IsLoading());
    EXPECT_EQ(control->GetShiftType(), ShiftType::NotReady);
    gearBox->OnRecievedShiftOperation();
    EXPECT_EQ(gearBox->TotalShiftTimes(), 0);
    ASSERT_EQ(context.shiftReports.size(), 1u);
    EXPECT_EQ(context.shiftReports[0].second, ShiftType::NotReady);
}

TEST_F(PointerControl3DTest, TheNeedleIsJudgedByItsSignedAngleWithStrictWindows) {
    Car3DPointerEntity* pointer = MakePointer();
    control->OnPointerEntityShown(pointer);
    EXPECT_FLOAT_EQ(pointer->PointerAngle(), -60.0f); // shown at the range's start
    const struct {
        float needle;
        ShiftType expected;
    } cases[] = {
        // The window edges themselves are outside; read back through the rotation, an angle set to
        // exactly 10 may come back a hair either side, so the cases stand just off the edges.
        {0.0f, ShiftType::Perfect}, {9.99f, ShiftType::Perfect}, {10.01f, ShiftType::Good},
        {-10.01f, ShiftType::Good}, {29.99f, ShiftType::Good},   {30.01f, ShiftType::Late},
        {-30.01f, ShiftType::Late}, {-59.0f, ShiftType::Late},   {355.0f, ShiftType::Perfect},
        {335.0f, ShiftType::Good},  {200.0f, ShiftType::Late},
    };
    for (const auto& c : cases) {
        SetNeedle(c.needle);
        EXPECT_EQ(control->GetShiftType(), c.expected) << "needle at " << c.needle << " deg";
    }
}

// The player's timing offset traces the needle back along its swing: at 90 deg/s, 50 ms is 4.5
// degrees across the Perfect window's edge at 10.
TEST_F(PointerControl3DTest, TheTimingOffsetJudgesWhereTheSwingingNeedleWas) {
    Car3DPointerEntity* pointer = MakePointer();
    control->OnPointerEntityShown(pointer);
    SetNeedle(4.0f);
    Frame(); // the control sees the needle for the first time: no rate yet
    EXPECT_EQ(control->GetShiftTypeAt(0.05f), control->GetShiftType());
    pointer->OnUpdate(0.02f, 0.02f); // the needle swings on, 1.8 degrees
    Frame();                         // the control measures 90 deg/s
    SetNeedle(12.0f);
    EXPECT_EQ(control->GetShiftType(), ShiftType::Good);
    EXPECT_EQ(control->GetShiftTypeAt(0.05f), ShiftType::Perfect) << "at 7.5 deg when the finger came down";
    SetNeedle(8.0f);
    EXPECT_EQ(control->GetShiftType(), ShiftType::Perfect);
    EXPECT_EQ(control->GetShiftTypeAt(-0.05f), ShiftType::Good) << "a negative offset judges later";
    // A hidden needle is NotReady whatever the offset.
    pointer->HideAndReShow();
    EXPECT_EQ(control->GetShiftTypeAt(0.05f), ShiftType::NotReady);
}

TEST_F(PointerControl3DTest, AShiftHidesTheNeedleUntilItReappearsAtTheStart) {
    Car3DPointerEntity* pointer = MakePointer();
    control->OnPointerEntityShown(pointer);
    SetNeedle(5.0f);
    gearBox->OnRecievedShiftOperation();
    EXPECT_EQ(gearBox->CurGear(), 1);
    EXPECT_FALSE(pointer->IsOn());
    EXPECT_FALSE(needle->gameObject()->activeSelf());
    EXPECT_EQ(control->GetShiftType(), ShiftType::NotReady);
    // Past the cooldown but still hidden: presses are NotReady and change nothing.
    Frame(0.6f);
    pointer->OnUpdate(0.6f, 0.6f);
    gearBox->OnRecievedShiftOperation();
    EXPECT_EQ(gearBox->TotalShiftTimes(), 1);
    pointer->OnUpdate(0.5f, 0.5f); // disappearTime 1 s has passed
    EXPECT_TRUE(pointer->IsOn());
    EXPECT_TRUE(needle->gameObject()->activeSelf());
    // Back at −60 and swung on in the same frame: 0.5 s at 90 deg/s.
    EXPECT_NEAR(pointer->PointerAngle(), -15.0f, 1e-3f);
    LoopOnly(1);
    ASSERT_EQ(shifts.size(), 1u);
    EXPECT_EQ(shifts[0], (ShiftRecord{ShiftType::Perfect, 0, 0}));
}

TEST_F(PointerControl3DTest, TheNeedleSwingsBetweenItsLimits) {
    Car3DPointerEntity* pointer = MakePointer();
    float highest = -1000.0f;
    for (int i = 0; i < 100; ++i) {
        pointer->OnUpdate(0.02f, 0.02f);
        highest = std::max(highest, pointer->PointerAngle());
        EXPECT_GE(pointer->PointerAngle(), -60.0f - 1e-3f);
        EXPECT_LE(pointer->PointerAngle(), 60.0f + 1e-3f);
    }
    EXPECT_NEAR(highest, 60.0f, 1e-3f); // 120 degrees at 90 deg/s: the top is reached, then back
    EXPECT_LT(pointer->PointerAngle(), 60.0f);
}

// A swing range whose maximum is 0 used to divide the curve's argument by zero and put NaN in the
// needle's angle from the first frame.
TEST_F(PointerControl3DTest, ASwingRangeEndingAtZeroStillSwings) {
    Car3DPointerEntity* pointer = MakePointer({-60.0f, 0.0f});
    for (int i = 0; i < 20; ++i) {
        pointer->OnUpdate(0.02f, 0.02f);
        ASSERT_TRUE(std::isfinite(pointer->PointerAngle()));
    }
    EXPECT_NEAR(pointer->PointerAngle(), -60.0f + 20 * 0.02f * 90.0f, 1e-2f);
}

TEST_F(PointerControl3DTest, TheNeedlePutsTheTimeScaleBackOutsideTheTutorial) {
    Car3DPointerEntity* pointer = MakePointer();
    engine::Time::SetTimeScale(0.25f);
    pointer->OnUpdate(0.02f, 0.02f);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);

    context.firstRace = true;
    Car3DPointerEntity* tutorial = MakePointer();
    engine::Time::SetTimeScale(0.25f);
    tutorial->OnUpdate(0.02f, 0.02f);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.25f);
    tutorial->HideAndReShow(); // a shift always ends the slow motion
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
}

TEST_F(PointerControl3DTest, TheSpeedReadOutShowsTheCarsKilometresPerHour) {
    Car3DPointerEntity* pointer = MakePointer();
    control->OnPointerEntityShown(pointer);
    body->SetUseGravity(false);
    body->SetVelocity({0.0f, 0.0f, 12.5f}); // 45 km/h
    LoopOnly(1);
    pointer->OnUpdate(0.02f, 0.02f); // the first refresh comes once the countdown is below 0
    EXPECT_EQ(pointer->SpeedShowText()->text(), "");
    pointer->OnUpdate(0.02f, 0.02f);
    EXPECT_EQ(pointer->SpeedShowText()->text(), "45 km/h");
}

TEST_F(PointerControl3DTest, ThePointerFloatsAboveTheCarFacingTheCamera) {
    Car3DPointerEntity* pointer = MakePointer();
    control->OnPointerEntityShown(pointer);
    auto* camera = engine::GameObject::Create("LevelCamera")->transform();
    camera->SetPosition({0.0f, 5.0f, -20.0f});
    context.camera = camera;
    body->SetUseGravity(false);
    Frame();
    const math::Vector3 expected = car->transform()->position() + math::Vector3::up * 3.0f;
    EXPECT_NEAR((pointer->transform()->position() - expected).magnitude(), 0.0f, 1e-4f);
    const math::Vector3 toCamera = (camera->position() - pointer->transform()->position()).normalized();
    EXPECT_NEAR(math::Vector3::Dot(pointer->transform()->forward(), toCamera), 1.0f, 1e-4f);
}

TEST_F(PointerControl3DTest, DetachingHidesNothingItDoesNotHold) {
    car->RemoveComponent(CarPointerControl3D::UniqueId());
    EXPECT_FALSE(car->ContainComponent(CarPointerControl3D::UniqueId()));
}

} // namespace
} // namespace car_test
