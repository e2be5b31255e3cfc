#include "WaterTestSupport.h"

#include "game/core/GameLogicException.h"
#include "game/entity/OnPlayerEnterJumpingArea.h"
#include "game/track/CarForceInWater.h"
#include "game/track/CarWaterDetector.h"
#include "game/track/CarWaterJumpAngleLimit.h"
#include "game/util/CommonUtility.h"
#include "platform/app/ReferencePool.h"
#include "platform/math/Quaternion.h"
#include "platform/physics/Physics.h"
#include "platform/physics/SphereCollider.h"

using Game::Car::CarForceInWater;
using Game::Car::CarWaterDetector;
using math::Quaternion;
using math::Vector3;

namespace water_test {
namespace {

class WaterForceTest : public WaterFixture {
protected:
    CarWaterDetector* AddDetector() {
        auto* detector = new CarWaterDetector();
        car->AddComponent(detector);
        return detector;
    }
    CarForceInWater* Force() const { return car->GetComponent<CarForceInWater>(CarForceInWater::UniqueId()); }
};

// One physics step in the water from a given height and motion, with the default tuning
// (sinking at 10 m/s or less, falls capped at 10 m/s, slowing 30 m/s^2 or 40 once sunk below
// -4 m, NO2 20 m/s^2 up to 60 m/s, each point's buoyancy 15000 N at 1 m below the surface
// raised by 1 m). The two points sit at the body's height; with the 1000 kg body the buoyancy of
// both shows as an upward speed change of (force / mass) * dt after the world step.
TEST_F(WaterForceTest, OneStepByCase) {
    struct Case {
        const char* name;
        float y;      // body height, m (surface at 0)
        float vy, vz; // m/s
        bool no2;
        bool sinking, completeSinking;
        float expectedVz; // after the step, m/s
        float expectedVy; // after the step and the world's step, m/s
    };
    const float full = 2.0f * 15000.0f / kMass * kDt; // both points at full depth: 0.6 m/s
    const Case cases[] = {
        {"at the sinking speed: sinking, no buoyancy, fall capped", -1.0f, -15.0f, 10.0f, false, true, false,
         10.0f - 30.0f * kDt, -10.0f},
        {"fast: floats at full depth, slows", -0.5f, -15.0f, 30.0f, false, false, false, 30.0f - 30.0f * kDt,
         -15.0f + full},
        {"fast at half depth: half the force", 0.5f, 0.0f, 30.0f, false, false, false, 30.0f - 30.0f * kDt,
         full * 0.5f},
        {"point exactly at the raised surface: no force", 1.0f, 0.0f, 30.0f, false, false, false,
         30.0f - 30.0f * kDt, 0.0f},
        {"completely sunk: slows harder", -4.0f, -3.0f, 5.0f, false, true, true, 5.0f - 40.0f * kDt, -3.0f},
        {"slowing stops at rest, never backwards", -1.0f, 0.0f, 0.3f, false, true, false, 0.0f, 0.0f},
        {"NO2 slow: floats and accelerates", -0.5f, 0.0f, 5.0f, true, true, false, 5.0f + 20.0f * kDt, full},
        {"NO2 near the top speed: stops at it", -0.5f, 0.0f, 59.9f, true, false, false, 60.0f, full},
        {"NO2 above the top speed: held at it", -0.5f, 0.0f, 80.0f, true, false, false, 60.0f, full},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        car->RemoveAllComponents();
        car->no2 = c.no2;
        Place({0.0f, c.y, 50.0f}, {0.0f, c.vy, c.vz});
        AddDetector();
        ComponentStep();
        ASSERT_NE(Force(), nullptr);
        EXPECT_EQ(Force()->IsSinking(), c.sinking);
        EXPECT_EQ(Force()->IsCompleteSinking(), c.completeSinking);
        EXPECT_NEAR(car->body->velocity().z, c.expectedVz, 1e-4f);
        physics::Physics::Simulate(kDt);
        EXPECT_NEAR(car->body->velocity().y, c.expectedVy, 1e-3f);
        EXPECT_NEAR(car->body->velocity().x, 0.0f, 1e-5f);
    }
}

TEST_F(WaterForceTest, SpinDiesAwayToExactlyZeroBeforeTheCarTurnsForward) {
    const Quaternion yawed = Quaternion::Euler(0.0f, 30.0f, 0.0f);
    // 2 rad/s^2 over 0.02 s takes 0.04 rad/s a step: 0.1 rad/s lasts two steps and ends in the third.
    Place({0.0f, -0.5f, 50.0f}, {0.0f, 0.0f, 30.0f}, yawed, {0.0f, 0.1f, 0.0f});
    AddDetector();
    for (int step = 0; step < 2; ++step) {
        ComponentStep();
        EXPECT_GT(car->body->angularVelocity().y, 0.0f);
        EXPECT_LT(Quaternion::Angle(car->body->rotation(), yawed), 1e-3f) << "step " << step;
    }
    ComponentStep();
    EXPECT_EQ(car->body->angularVelocity(), Vector3::zero);
    // 90 deg/s for 0.02 s.
    EXPECT_NEAR(Quaternion::Angle(car->body->rotation(), Quaternion::identity), 30.0f - 1.8f, 1e-2f);
}

TEST_F(WaterForceTest, PitchBeyondItsLimitIsStoppedOnlyWhileStillGrowing) {
    struct Case {
        const char* name;
        float pitch;  // nose up positive, deg
        float omegaX; // rad/s; negative lifts the nose
        bool stopped;
    };
    const Case cases[] = {
        {"nose up past 45 and rising", 50.0f, -0.5f, true},
        {"nose up past 45 and falling", 50.0f, 0.5f, false},
        {"nose down past -20 and diving", -25.0f, 0.5f, true},
        {"nose down past -20 and recovering", -25.0f, -0.5f, false},
        {"within the limits", 30.0f, -0.5f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        car->RemoveAllComponents();
        const Quaternion pitched = Quaternion::Euler(-c.pitch, 0.0f, 0.0f);
        ASSERT_NEAR(Game::Car::PitchAngle(pitched), c.pitch, 1e-3f);
        Place({0.0f, -0.5f, 50.0f}, {0.0f, 0.0f, 30.0f}, pitched, {c.omegaX, 0.0f, 0.0f});
        AddDetector();
        ComponentStep();
        const float pitch = Game::Car::PitchAngle(car->body->rotation());
        if (c.stopped) {
            EXPECT_EQ(car->body->angularVelocity(), Vector3::zero);
            // Eased back by 4 * dt of the way.
            EXPECT_NEAR(pitch, c.pitch * (1.0f - 4.0f * kDt), 0.05f);
        } else {
            EXPECT_NEAR(car->body->angularVelocity().x, c.omegaX - std::copysign(2.0f * kDt, c.omegaX),
                        1e-5f);
            EXPECT_NEAR(pitch, c.pitch, 1e-3f);
        }
    }
}

TEST_F(WaterForceTest, EnteringAndLeavingSwapsAirControlAndWaterForceAndSplashesOncePerEntry) {
    car->AddComponent(new AirControl());
    AddDetector();
    auto* detector = car->GetComponent<CarWaterDetector>(CarWaterDetector::UniqueId());
    const bool air = car->ContainComponent(AirControl::UniqueId());
    ASSERT_TRUE(air);

    struct Step {
        const char* name;
        Vector3 position;
        bool inWater;
        bool splashPlays; // played by this very step
    };
    const Step steps[] = {
        {"above the water", {3.0f, 3.0f, 20.0f}, false, false},
        {"enters", {3.0f, 0.2f, 25.0f}, true, true},
        {"stays in", {3.5f, 0.0f, 30.0f}, true, false},
        {"jumps out", {4.0f, 3.0f, 35.0f}, false, false},
        {"enters again", {-2.0f, 0.0f, 40.0f}, true, true},
        {"past the pool's end", {-2.0f, 0.0f, 230.0f}, false, false},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        splash->Stop(true, engine::ParticleSystem::StopBehavior::StopEmittingAndClear);
        Place(s.position, {0.0f, 0.0f, 30.0f});
        ComponentStep();
        EXPECT_EQ(detector->InWater(), s.inWater);
        EXPECT_EQ(detector->WaterVolumeCollider(), s.inWater ? water : nullptr);
        // Exactly one of the two rides on the car.
        EXPECT_EQ(car->ContainComponent(CarForceInWater::UniqueId()), s.inWater);
        EXPECT_EQ(car->ContainComponent(AirControl::UniqueId()), !s.inWater);
        EXPECT_EQ(splash->isEmitting(), s.splashPlays);
        if (s.splashPlays) {
            const Vector3 at = splash->transform()->position();
            EXPECT_FLOAT_EQ(at.x, s.position.x);
            EXPECT_FLOAT_EQ(at.y, 0.2f); // the effect keeps its own height
            EXPECT_FLOAT_EQ(at.z, s.position.z);
        }
        if (s.inWater) {
            EXPECT_FLOAT_EQ(detector->WaterSurfaceHeight(), 0.0f);
            EXPECT_FLOAT_EQ(detector->CompleteSinkingHeight(), -4.0f);
        }
    }
}

// The car goes in and out of the water during a race: the water force comes from the reference
// pool, and the one a sunk car left behind comes back as a new one would be.
TEST_F(WaterForceTest, TheWaterForceOfTheLastDiveComesBackFromThePoolAsNew) {
    fw::ReferencePool::RemoveAll<CarForceInWater>();
    Place({0.0f, -4.0f, 50.0f}, {0.0f, -3.0f, 5.0f});
    AddDetector();
    ComponentStep();
    CarForceInWater* dive = Force();
    ASSERT_NE(dive, nullptr);
    ASSERT_TRUE(dive->IsCompleteSinking());
    Place({0.0f, 3.0f, 60.0f}, {0.0f, 0.0f, 30.0f});
    ComponentStep();
    ASSERT_EQ(Force(), nullptr);
    auto* next = Game::Utility::CommonUtility::CreateComponentFromReferencePool<CarForceInWater>();
    EXPECT_EQ(next, dive);
    EXPECT_FALSE(next->IsSinking());
    EXPECT_FALSE(next->IsCompleteSinking());
    EXPECT_FLOAT_EQ(next->MaxSpeedMultiplier(), 1.0f);
    Game::Entity::EntityComponentBase::Dispose(next);
}

TEST_F(WaterForceTest, AWaterVolumeThatIsNotABoxIsRefusedEveryStep) {
    water->gameObject()->SetActive(false);
    auto* ball = engine::GameObject::Create("Ball");
    ball->SetLayer(Game::Utility::GameLayer::Water);
    ball->transform()->SetPosition({0.0f, -2.0f, 50.0f});
    ball->AddComponent<physics::SphereCollider>()->SetRadius(5.0f);
    auto* detector = AddDetector();
    Place({0.0f, 0.0f, 50.0f}, {0.0f, 0.0f, 30.0f});
    for (int step = 0; step < 2; ++step) {
        try {
            detector->OnEntityFixedUpdate(kDt, kDt);
            ADD_FAILURE() << "no error";
        } catch (const Game::GameLogicException& e) {
            EXPECT_STREQ(e.what(), "水体积碰撞体只支持BoxCollider");
        }
        EXPECT_EQ(detector->WaterVolumeCollider(), nullptr);
        EXPECT_FALSE(detector->InWater());
        EXPECT_FALSE(car->ContainComponent(CarForceInWater::UniqueId()));
    }
}

TEST_F(WaterForceTest, WithoutACurrentWaterAreaNothingHappens) {
    area->OnSceneUnLoad();
    EXPECT_EQ(Game::Level::WaterArea::Current(), nullptr);
    auto* detector = AddDetector();
    Place({0.0f, 0.0f, 50.0f}, {0.0f, 0.0f, 30.0f});
    ComponentStep();
    EXPECT_FALSE(detector->InWater());
    EXPECT_FLOAT_EQ(car->body->velocity().z, 30.0f);
}

TEST_F(WaterForceTest, TheComponentsRefuseAnEntityThatIsNotACar) {
    auto* object = engine::GameObject::Create("Plain");
    auto* plain = object->AddComponent<PlainEntity>();
    plain->OnInit({});
    plain->OnShow({});
    EXPECT_THROW(plain->AddComponent(new CarWaterDetector()), Game::GameLogicException);
    EXPECT_FALSE(plain->ContainComponent(CarWaterDetector::UniqueId()));
}

TEST_F(WaterForceTest, ADestroyedWaterAreaIsNoLongerCurrent) {
    ASSERT_EQ(Game::Level::WaterArea::Current(), area);
    engine::Object::Destroy(area->gameObject());
    engine::PlayerLoop::RunFrame(1.0f / 60.0f);
    EXPECT_EQ(Game::Level::WaterArea::Current(), nullptr);
}

using Game::Car::CarWaterJumpAngleLimit;

TEST_F(WaterForceTest, TheJumpAngleLimiterEndsWithItsTimeInPhysicsSteps) {
    Place({0.0f, 10.0f, 5.0f}, {0.0f, 0.0f, 30.0f});
    car->AddComponent(new CarWaterJumpAngleLimit(-10.0f, 30.0f, 0.05f));
    for (int step = 0; step < 2; ++step) {
        ComponentStep();
        ASSERT_TRUE(car->ContainComponent(CarWaterJumpAngleLimit::UniqueId())) << step;
    }
    ComponentStep(); // 0.05 - 3 * 0.02 < 0
    EXPECT_FALSE(car->ContainComponent(CarWaterJumpAngleLimit::UniqueId()));
}

TEST_F(WaterForceTest, TheJumpAngleLimiterEndsAfterItsTimeInFrameTime) {
    Place({0.0f, 10.0f, 5.0f}, {0.0f, 0.0f, 30.0f});
    car->AddComponent(new CarWaterJumpAngleLimit(-10.0f, 30.0f, 0.5f));
    // Only the frame clock runs here: the entity's physics steps are not driven.
    engine::PlayerLoop::RunFrames(24, 1.0f / 60.0f);
    EXPECT_TRUE(car->ContainComponent(CarWaterJumpAngleLimit::UniqueId()));
    engine::PlayerLoop::RunFrames(12, 1.0f / 60.0f);
    EXPECT_FALSE(car->ContainComponent(CarWaterJumpAngleLimit::UniqueId()));
}

// A jump platform's announcement, delivered by the framework, gives the car out of the water a
// limiter with the platform's limits; a second jump replaces it; in the water nothing is attached.
TEST_F(WaterForceTest, AJumpAnnouncementOutOfTheWaterAttachesTheLimiterWithItsValues) {
    auto* events = Game::Framework::EventComponent();
    ASSERT_NE(events, nullptr);
    Place({0.0f, 10.0f, 5.0f}, {0.0f, 0.0f, 30.0f});
    AddDetector();
    ComponentStep();
    events->Fire(this, Game::GameEvent::OnPlayerEnterJumpingArea::Create(-12.0f, 25.0f, 1.5f));
    engine::PlayerLoop::RunFrame(kDt);
    const auto* limiter = car->GetComponent<CarWaterJumpAngleLimit>(CarWaterJumpAngleLimit::UniqueId());
    ASSERT_NE(limiter, nullptr);
    EXPECT_FLOAT_EQ(limiter->MinAngle(), -12.0f);
    EXPECT_FLOAT_EQ(limiter->MaxAngle(), 25.0f);
    EXPECT_FLOAT_EQ(limiter->ConstTime(), 1.5f);

    // Two of the car's colliders entering the next platform together: one limiter, the new limits.
    events->Fire(this, Game::GameEvent::OnPlayerEnterJumpingArea::Create(-5.0f, 10.0f, 0.5f));
    events->Fire(this, Game::GameEvent::OnPlayerEnterJumpingArea::Create(-5.0f, 10.0f, 0.5f));
    engine::PlayerLoop::RunFrame(kDt);
    limiter = car->GetComponent<CarWaterJumpAngleLimit>(CarWaterJumpAngleLimit::UniqueId());
    ASSERT_NE(limiter, nullptr);
    EXPECT_FLOAT_EQ(limiter->MaxAngle(), 10.0f);
    EXPECT_FLOAT_EQ(limiter->ConstTime(), 0.5f);

    car->RemoveComponent(CarWaterJumpAngleLimit::UniqueId());
    Place({0.0f, 0.0f, 50.0f}, {0.0f, 0.0f, 30.0f});
    ComponentStep();
    ASSERT_TRUE(car->GetComponent<CarWaterDetector>(CarWaterDetector::UniqueId())->InWater());
    events->Fire(this, Game::GameEvent::OnPlayerEnterJumpingArea::Create(-12.0f, 25.0f, 1.5f));
    engine::PlayerLoop::RunFrame(kDt);
    EXPECT_FALSE(car->ContainComponent(CarWaterJumpAngleLimit::UniqueId()));

    // A detector that has left the car hears no more jumps.
    car->RemoveComponent(CarWaterDetector::UniqueId());
    Place({0.0f, 10.0f, 5.0f}, {0.0f, 0.0f, 30.0f});
    events->Fire(this, Game::GameEvent::OnPlayerEnterJumpingArea::Create(-12.0f, 25.0f, 1.5f));
    engine::PlayerLoop::RunFrame(kDt);
    EXPECT_FALSE(car->ContainComponent(CarWaterJumpAngleLimit::UniqueId()));
}

TEST_F(WaterForceTest, TheJumpAngleLimiterEndsInTheWater) {
    Place({0.0f, 0.0f, 50.0f}, {0.0f, 0.0f, 30.0f});
    AddDetector();
    car->AddComponent(new CarWaterJumpAngleLimit(-10.0f, 30.0f, 5.0f));
    ComponentStep();
    EXPECT_FALSE(car->ContainComponent(CarWaterJumpAngleLimit::UniqueId()));
}

TEST_F(WaterForceTest, TheJumpAngleLimiterTipsTheNoseByNo2AndStopsAGrowingPitchPastItsLimits) {
    struct Case {
        const char* name;
        bool no2;
        float pitch, omegaX;
        bool stopped;     // the recorded spin is dropped
        float omegaXSign; // of the spin after the world's step
    };
    const Case cases[] = {
        {"NO2 on lifts the nose", true, 0.0f, 0.0f, false, -1.0f},
        {"NO2 off drops the nose", false, 0.0f, 0.0f, false, 1.0f},
        {"past the top and rising", false, 40.0f, -0.5f, true, 1.0f},
        {"past the bottom and diving", true, -15.0f, 0.5f, true, -1.0f},
        {"past the top but falling", true, 40.0f, 0.5f, false, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        car->RemoveAllComponents();
        car->no2 = c.no2;
        Place({0.0f, 10.0f, 5.0f}, {0.0f, 0.0f, 30.0f}, Quaternion::Euler(-c.pitch, 0.0f, 0.0f),
              {c.omegaX, 0.0f, 0.0f});
        car->AddComponent(new CarWaterJumpAngleLimit(-10.0f, 30.0f, 1.0f));
        ComponentStep();
        EXPECT_FLOAT_EQ(car->body->angularVelocity().x, c.stopped ? 0.0f : c.omegaX);
        physics::Physics::Simulate(kDt);
        EXPECT_GT(car->body->angularVelocity().x * c.omegaXSign, 0.0f);
    }
}

} // namespace
} // namespace water_test
