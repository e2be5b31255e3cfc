/*
 * Checks the two components that guide a car on a slope: one measures the road's direction with a
 * ray and turns the car, the other keeps a slope speed and writes it to the body as velocity along
 * that direction. Most cases build a road, place the car, add the components and run
 * ComponentStep, then compare speed, velocity and heading with worked figures. Place has to come
 * before AddSlopeComponents, because the power control takes its starting speed from the body when
 * it is attached.
 */
#include "TrackTestSupport.h"

#include "game/track/CarSlopeDynamicControl.h"
#include "game/track/CarSlopePowerControl.h"
#include "platform/math/Quaternion.h"

#include <cmath>

using Game::Car::CarSlopeDynamicControl;
using Game::Car::CarSlopePowerControl;
using Game::Level::Slope;
using math::Quaternion;
using math::Vector3;

namespace track_test {
namespace {

// The road direction along a surface pitched `deg` nose down: forward and down.
Vector3 Along(float deg) {
    // A positive angle points down and a negative one climbs: 30 gives (0, -0.5, 0.866).
    const float a = deg * 3.14159265f / 180.0f;
    return {0.0f, -std::sin(a), std::cos(a)};
}

void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance, const char* what) {
    // The tolerance holds for each axis by itself, not for the length of the difference.
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

TEST(SlopeRoadDirection, IsTheGroundNormalTurnedAQuarterAboutWorldRight) {
    struct Case {
        float pitch;
    };
    for (const Case c : {Case{0.0f}, Case{12.0f}, Case{45.0f}, Case{-20.0f}}) {
        // At 45 deg the normal is (0, 0.707, 0.707) and the direction expected from it is (0,
        // -0.707, 0.707). The -20 deg case covers a climb.
        const Vector3 normal = Quaternion::Euler(c.pitch, 0.0f, 0.0f) * Vector3::up;
        ExpectNear(CarSlopeDynamicControl::RoadDirectionOf(normal), Along(c.pitch), 1e-5f,
                   ("pitch " + std::to_string(c.pitch)).c_str());
    }
}

class SlopeTest : public TrackFixture {
protected:
    void SetUp() override {
        TrackFixture::SetUp();
        // Sets slopeEndY -1, maxDeceleration 10, no2ForwardAcceleration 20 and maxVelocity 60. The
        // expected figures in the cases rest on these values.
        slope = MakeSlope(-1.0f, 10.0f, 20.0f, 60.0f);
        MakeCar({0.0f, 5.0f, 0.0f});
    }
    // The two slope components, as the deceleration stage adds them.
    void AddSlopeComponents() {
        car->AddComponent(new CarSlopeDynamicControl());
        car->AddComponent(new CarSlopePowerControl());
        // These pointers are good only while the components stay on the car, so a case that
        // removes them calls this again for new ones.
        dynamic = car->GetComponent<CarSlopeDynamicControl>(CarSlopeDynamicControl::UniqueId());
        power = car->GetComponent<CarSlopePowerControl>(CarSlopePowerControl::UniqueId());
    }
    Slope* slope = nullptr;
    CarSlopeDynamicControl* dynamic = nullptr;
    CarSlopePowerControl* power = nullptr;
};

TEST_F(SlopeTest, TheRoadDirectionFollowsTheRoadAndTurnsTheCarOnlyBelowTheSlopeEnd) {
    engine::GameObject* road = MakeRoad({0.0f, -10.0f, 0.0f}, 30.0f);
    Place({0.0f, -9.5f, 0.0f}, {0.0f, 0.0f, 20.0f});
    AddSlopeComponents();
    ComponentStep();
    ExpectNear(dynamic->RoadDirection(), Along(30.0f), 1e-4f, "on the descent");
    ExpectNear(car->transform()->forward(), Along(30.0f), 1e-4f, "the car faces down the road");

    // Above slopeEndY the direction is measured but the car keeps its heading.
    engine::Object::DestroyImmediate(road);
    MakeRoad({0.0f, -10.0f, 0.0f}, 10.0f);
    // At y 0 the car is above the slope end at -1, yet the road 10 m below is still within the
    // ray's reach.
    Place({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 20.0f});
    ComponentStep();
    ExpectNear(dynamic->RoadDirection(), Along(10.0f), 1e-4f, "high above the road");
    ExpectNear(car->transform()->forward(), Vector3::forward, 1e-5f, "not turned above the slope end");
}

TEST_F(SlopeTest, ARayThatHitsNothingLeavesTheLastRoadDirection) {
    engine::GameObject* road = MakeRoad({0.0f, -10.0f, 0.0f}, 20.0f);
    Place({0.0f, -9.5f, 0.0f}, {0.0f, 0.0f, 20.0f});
    AddSlopeComponents();
    ComponentStep();
    ExpectNear(dynamic->RoadDirection(), Along(20.0f), 1e-4f, "on the road");
    // With the road 500 m to the side the ray misses, and the last direction has to stay instead
    // of dropping to zero. The car is placed exactly as before, so the missing road is the only
    // difference.
    road->transform()->SetPosition({500.0f, -10.0f, 0.0f});
    Place({0.0f, -9.5f, 0.0f}, {0.0f, 0.0f, 20.0f});
    ComponentStep();
    ExpectNear(dynamic->RoadDirection(), Along(20.0f), 1e-4f, "over the void");
}

// One physics step on a road pitched `pitch` deg, the car on it below slopeEndY, NO2 held or not:
// the change of the slope speed per second.
TEST_F(SlopeTest, SlopeSpeedChangesByNo2AndSteepnessPerSecond) {
    struct Case {
        const char* name;
        float pitch;
        bool no2;
        float startSpeed;
        // Without NO2 the rate is maxDeceleration times the pitch over 90 deg: 45 deg gives -10 x
        // 45/90 = -5 and 12 deg gives about -1.33. With NO2 held it is a flat 20.
        float perSecond;
    };
    // maxDeceleration 10, no2ForwardAcceleration 20, maxVelocity 60.
    const Case cases[] = {
        {"level road, no NO2", 0.0f, false, 30.0f, 0.0f},
        {"45 deg descent, no NO2: half the deceleration", 45.0f, false, 30.0f, -5.0f},
        {"12 deg descent", 12.0f, false, 30.0f, -10.0f * 12.0f / 90.0f},
        {"level road, NO2", 0.0f, true, 30.0f, 20.0f},
        {"45 deg descent, NO2 ignores the steepness", 45.0f, true, 30.0f, 20.0f},
        {"NO2 at the cap stays at the cap", 0.0f, true, 59.9f, (60.0f - 59.9f) / kDt},
    };
    engine::GameObject* road = nullptr;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The road of the case before has to go at once, or the ray could meet it instead of the
        // new one.
        if (road) engine::Object::DestroyImmediate(road);
        road = MakeRoad({0.0f, -10.0f, 100.0f}, c.pitch);
        // Both components come off so that adding them again reads the new start speed. A control
        // left in place would carry on with the speed of the case before.
        car->RemoveComponent(CarSlopePowerControl::UniqueId());
        car->RemoveComponent(CarSlopeDynamicControl::UniqueId());
        if (c.no2) HoldNo2();
        // On the road's surface at z = 100, moving down it at the start speed.
        Place({0.0f, -9.5f, 100.0f}, Along(c.pitch) * c.startSpeed);
        AddSlopeComponents();
        // Only the horizontal part counts at attach: 30 m/s down a 45 deg road starts the slope
        // speed at 30 x cos 45 deg = 21.2.
        ASSERT_NEAR(power->CurrentSpeed(), c.startSpeed * std::cos(c.pitch * 3.14159265f / 180.0f), 1e-3f);
        const float before = power->CurrentSpeed();
        ComponentStep();
        // From 59.9 a full step of 20 x 0.02 would reach 60.3, so the cap at 60 decides that case.
        const float expected = std::min(before + c.perSecond * kDt, 60.0f);
        EXPECT_NEAR(power->CurrentSpeed(), expected, 1e-4f);
        ExpectNear(body->velocity(), Along(c.pitch) * expected, 1e-3f, "velocity along the road");
        if (c.no2) {
            // Ends the touch that HoldNo2 began, so that each case sets its own NO2 state.
            events->FireNow(this, Game::GameEvent::OnPlayerTouchUpEventArgs::Create(nullptr));
        }
    }
}

TEST_F(SlopeTest, HeldNo2RaisesTheSpeedToTheCapAndHoldsItThere) {
    MakeRoad({0.0f, -10.0f, 0.0f}, 0.0f);
    Place({0.0f, -9.5f, 0.0f}, {0.0f, 0.0f, 40.0f});
    AddSlopeComponents();
    float highest = 0.0f;
    for (int step = 0; step < 100; ++step) { // 2 s: 40 + 20 x 2 would be 80
        HoldNo2();
        ComponentStep();
        highest = std::max(highest, power->CurrentSpeed());
    }
    // The peak is checked as well as the final speed, so that a value that shot past 60 and came
    // back would still fail.
    EXPECT_FLOAT_EQ(highest, 60.0f);
    EXPECT_FLOAT_EQ(power->CurrentSpeed(), 60.0f);
    EXPECT_NEAR(body->velocity().z, 60.0f, 1e-3f);
}

TEST_F(SlopeTest, PastTheRaceEndTheSpeedRunsDownAtFiftyAndThenTheControlLetsGo) {
    MakeRoad({0.0f, -10.0f, 0.0f}, 0.0f);
    Place({0.0f, -9.5f, kRaceEndZ + 1.0f}, {0.0f, 0.0f, 30.0f});
    AddSlopeComponents();
    int steps = 0;
    // The limit of 200 ends the loop if the control never lets go, and the step count below then
    // fails.
    while (car->ContainComponent(CarSlopePowerControl::UniqueId()) && steps < 200) {
        const float before = power->CurrentSpeed();
        ComponentStep();
        ++steps;
        // The step may have taken the control off the car, and power must not be read after that.
        if (!car->ContainComponent(CarSlopePowerControl::UniqueId())) break;
        // Each step takes off 50 x 0.02 = 1 m/s, and the speed stops at 0.
        EXPECT_NEAR(power->CurrentSpeed(), std::max(0.0f, before - 50.0f * kDt), 1e-4f) << steps;
    }
    // 30 m/s at 50 m/s^2: 0.6 s to rest, then one more step finds v.z <= 0 and removes it.
    EXPECT_EQ(steps, 31);
    EXPECT_FALSE(car->ContainComponent(CarSlopePowerControl::UniqueId()));
    EXPECT_TRUE(car->ContainComponent(CarSlopeDynamicControl::UniqueId())) << "the direction control stays";
}

TEST_F(SlopeTest, ASpeedBelowZeroOnAClimbMovesTheCarBackAndTheControlRemovesItself) {
    // A 60 deg climb slows by 10 x 60/90 per second: 0.1 m/s is gone in one step.
    MakeRoad({0.0f, -10.0f, 0.0f}, -60.0f);
    // 0.2 m/s along a 60 deg climb has a horizontal part of 0.1, which becomes the slope speed.
    // One step takes off 10 x 60/90 x 0.02 = 0.13 and leaves about -0.03.
    Place({0.0f, -9.5f, 0.0f}, Along(-60.0f) * 0.2f);
    AddSlopeComponents();
    ComponentStep();
    // On a climb the speed is not held at 0 as it is past the race end, so the car rolls back for
    // a step before the control goes.
    EXPECT_LT(power->CurrentSpeed(), 0.0f);
    EXPECT_LT(body->velocity().z, 0.0f);
    ComponentStep();
    EXPECT_FALSE(car->ContainComponent(CarSlopePowerControl::UniqueId()));
}

TEST_F(SlopeTest, AboveTheSlopeTheRiseIsDampedAndTheForwardSpeedEasedToFive) {
    struct Case {
        const char* name;
        Vector3 position;
        Vector3 velocity;
        Vector3 expected;
    };
    const float d = kDt;
    // A rise loses 30 m/s^2 and the forward speed moves towards 5 at 10 m/s^2, so a 0.02 s step
    // turns (1, 10, 30) into (1, 9.4, 29.8). Both changes stop at their target: 4.9 ends at 5 and
    // not 5.1, and a rise of 0.2 ends at 0 and not -0.4.
    const Case cases[] = {
        {"rising before the race end",
         {0.0f, 5.0f, 0.0f},
         {1.0f, 10.0f, 30.0f},
         {1.0f, 10.0f - 30.0f * d, 30.0f - 10.0f * d}},
        {"falling: the fall is left alone",
         {0.0f, 5.0f, 0.0f},
         {0.0f, -3.0f, 30.0f},
         {0.0f, -3.0f, 30.0f - 10.0f * d}},
        {"slow: eased up towards 5", {0.0f, 5.0f, 0.0f}, {0.0f, 0.0f, 4.9f}, {0.0f, 0.0f, 5.0f}},
        {"past the race end: forward speed kept",
         {0.0f, 5.0f, kRaceEndZ + 10.0f},
         {0.0f, 0.2f, 30.0f},
         {0.0f, 0.0f, 30.0f}},
    };
    MakeRoad({0.0f, -10.0f, 0.0f}, 0.0f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        car->RemoveComponent(CarSlopePowerControl::UniqueId());
        car->RemoveComponent(CarSlopeDynamicControl::UniqueId());
        Place(c.position, c.velocity);
        AddSlopeComponents();
        ComponentStep();
        ExpectNear(body->velocity(), c.expected, 1e-4f, c.name);
    }
}

TEST_F(SlopeTest, AttachTakesTheHorizontalSpeedAndNoMultiplierOutsideVariantA) {
    MakeRoad({0.0f, -10.0f, 0.0f}, 0.0f);
    Place({0.0f, 3.0f, 0.0f}, {3.0f, -20.0f, 4.0f});
    AddSlopeComponents();
    // The x and z parts 3 and 4 give a length of 5, and the fall of 20 is not counted.
    EXPECT_FLOAT_EQ(power->CurrentSpeed(), 5.0f);
    EXPECT_FLOAT_EQ(power->MaxSpeedMultiplier(), 1.0f);
}

TEST_F(SlopeTest, WithoutACurrentSlopeTheComponentsLeaveTheCarAlone) {
    MakeRoad({0.0f, -10.0f, 0.0f}, 30.0f);
    Place({0.0f, -9.5f, 0.0f}, {0.0f, 0.0f, 20.0f});
    AddSlopeComponents();
    // The current slope goes away while both components are still on the car, so each has to cope
    // with that during a step.
    slope->OnSceneUnLoad();
    ASSERT_EQ(Slope::Current(), nullptr);
    ComponentStep();
    ExpectNear(body->velocity(), {0.0f, 0.0f, 20.0f}, 1e-5f, "untouched");
    ExpectNear(car->transform()->forward(), Vector3::forward, 1e-5f, "not turned");
}

} // namespace
} // namespace track_test
