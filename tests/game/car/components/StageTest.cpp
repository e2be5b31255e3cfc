/*
 * Runs a car entity through its ready and boost stages in a live physics scene, then tries single
 * components on their own. A test first stores a recipe in `assemble` and then calls `MakeCar`,
 * after which `car`, `body` and `events` stand for the car under test. Stage functions or direct
 * `AddComponent` calls give the car its behaviour, frames are run, and the checks read the body,
 * the wheel views or the component table. Many tests overwrite velocity or rotation between
 * frames, so the order of setting, stepping and checking matters.
 */
#include "game/car/GameUtility.h"
#include "game/car/components/CarDynamicControl.h"
#include "game/car/components/CarEngine.h"
#include "game/car/components/CarForceInAir.h"
#include "game/car/components/CarGearBox.h"
#include "game/car/components/CarNO2Accumulator.h"
#include "game/car/components/CarNo2Consumer.h"
#include "game/car/components/CarPlayerInput.h"
#include "game/car/components/CarPointerControl2D.h"
#include "game/car/components/CarPointerControl3D.h"
#include "game/car/components/CarStageComponents.h"
#include "game/car/effects/CarNO2FX.h"
#include "game/car/effects/CarShiftFX.h"
#include "game/car/wheels/WheelController.h"
#include "game/entity/OnPlayerUpgrade.h"
#include "platform/physics/Physics.h"
#include "tests/game/car/components/CarTestSupport.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace car_test {
namespace {

using namespace Game::Car;
using math::Quaternion;
using math::Vector3;

// Shared by the road objects and the wheels' ray mask. The car and its wheels are on layer 6, so
// the mask 1 << 7 leaves them out and a wheel ray cannot take its own car for ground.
constexpr int kRoadLayer = 7;

class StageTest : public CarFixture {
protected:
    // A car on four wheels with their views, standing `height` m above a flat road at x = 2.
    void WheeledCar(float height = 1.2f, bool road = true) {
        // Without a road the wheels hang free, for tests that need motion undisturbed by springs
        // pushing on the ground.
        if (road) {
            auto* ground = engine::GameObject::Create("Road");
            ground->SetLayer(kRoadLayer);
            // The box is 1 m thick and centred at y = -0.5, so its top is at y = 0 and `height`
            // reads directly as height above the road. Along z it reaches from -50 to 450, which
            // leaves room to drive on from z = 10.
            ground->transform()->SetPosition({0.0f, -0.5f, 200.0f});
            ground->AddComponent<physics::BoxCollider>()->SetSize({20.0f, 1.0f, 500.0f});
        }
        // Must be set before `MakeCar` below. `height` is captured by value because the recipe
        // stays in a fixture member after this call's argument is gone.
        assemble = [this, height](CarEntity& c) {
            c.gameObject()->SetLayer(6);
            c.transform()->SetPosition({2.0f, height, 10.0f});
            // The index order is front left, front right, rear left, rear right. Other tests rely
            // on it, for instance index 3 as the rear right wheel.
            const std::array<Vector3, 4> mounts{Vector3{-0.8f, -0.2f, 1.4f}, Vector3{0.8f, -0.2f, 1.4f},
                                                Vector3{-0.8f, -0.2f, -1.4f}, Vector3{0.8f, -0.2f, -1.4f}};
            for (int i = 0; i < 4; ++i) {
                auto* wheel = engine::GameObject::Create("Wheel", c.transform());
                wheel->SetLayer(6);
                wheel->transform()->SetLocalPosition(mounts[static_cast<std::size_t>(i)]);
                auto* controller = wheel->AddComponent<Wheels::WheelController>();
                controller->SetParentRigidbody(c.Rigidbody());
                controller->SetWheelRayTargetLayerMask(1 << kRoadLayer);
                auto* view = engine::GameObject::Create("WheelView", c.transform());
                auto* part = engine::GameObject::Create("Calliper", view->transform());
                // Only wheel 0 gets its calliper registered; the other three pass null, so
                // components that walk the wheels also meet wheels without a fixed part.
                c.SetWheel(i, controller, view->transform(), i == 0 ? part->transform() : nullptr);
            }
        };
        MakeCar({{"speedProperty.baseSpeed", 30}, {"gearInfos.0.pointerMaxSpeed", 90}}, {{"gearInfos", 1}});
    }
};

TEST_F(StageTest, EachStageAddsItsSetAndHidingLetsGoOfEverything) {
    // A player's car gets the 2D pointer in variant A and the 3D one otherwise; the car that is
    // not the player's gets neither, and no input.
    const struct {
        bool variantA, playerCar;
        bool has2D, has3D, hasInput;
    } cases[] = {
        {true, true, true, false, true},
        {false, true, false, true, true},
        {false, false, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.variantA ? "variant A" : "other variant") +
                     (c.playerCar ? ", player" : ", other car"));
        // Set before the car is built, so that building it and both stage calls see the same row.
        context.variantA = c.variantA;
        context.playerCar = c.playerCar;
        WheeledCar();
        ASSERT_EQ(car->AllWheelControllers().size(), 4u);
        GameUtility::AddCarReadyComponents(car);
        for (int id : {WheelSuspensionViewSync::UniqueId(), CarFixAtPoint::UniqueId(),
                       CarWheelBottomOutHandle::UniqueId(), CarFocusTargetCreator::UniqueId(),
                       CarFocusTargetUpdater::UniqueId()})
            EXPECT_TRUE(car->ContainComponent(id));
        Frame();
        GameUtility::AddCarBoostStageComponents(car);
        // The ready stage's hold on x and z has to go here, or the car could not drive off along
        // z.
        EXPECT_FALSE(car->ContainComponent(CarFixAtPoint::UniqueId()));
        for (int id :
             {CarEngine::UniqueId(), CarGearBox::UniqueId(), CarFixInRoad::UniqueId(), CarShiftFX::UniqueId(),
              CarNO2FX::UniqueId(), CarDynamicControl::UniqueId(), CarWheelRotate::UniqueId()})
            EXPECT_TRUE(car->ContainComponent(id));
        // Both pointer classes are looked up under the id of their base, so the id alone cannot
        // tell them apart. The typed lookup does: it gives null when the component under that id
        // is of the other class.
        EXPECT_EQ(car->GetComponent<CarPointerControl2D>(CarPointerControl::UniqueId()) != nullptr, c.has2D);
        EXPECT_EQ(car->GetComponent<CarPointerControl3D>(CarPointerControl::UniqueId()) != nullptr, c.has3D);
        EXPECT_EQ(car->ContainComponent(CarPlayerInput::UniqueId()), c.hasInput);
        EXPECT_EQ(car->ContainComponent(CarNO2Accumulator::UniqueId()), c.hasInput);
        for (int i = 0; i < 5; ++i)
            Frame();
        // The camera target object exists while its creator does, and goes with the hide.
        auto* creator = car->GetComponent<CarFocusTargetCreator>(CarFocusTargetCreator::UniqueId());
        // Held as a `Ref` because it is asked again after the target is gone: it then reads as
        // false, where a raw pointer would dangle.
        engine::Ref<engine::Transform> target = creator->Target();
        ASSERT_TRUE(target);
        EXPECT_EQ(target->gameObject()->name(), "Car01 camera target");
        car->OnHide(false, {});
        engine::PlayerLoop::RunFrame(kDt);
        EXPECT_EQ(car->ComponentNodeCount(), 0);
        EXPECT_FALSE(target);
        EXPECT_FALSE(car->FixedUpdateEnabled());
        // The car is removed and a frame run, so the next row starts without it.
        engine::Object::Destroy(car->gameObject());
        engine::PlayerLoop::RunFrame(kDt);
    }
}

TEST_F(StageTest, OnTheStartLineTheCarKeepsItsXAndZWhileItSettles) {
    WheeledCar(1.5f); // dropped onto its springs, tilted, so the settling pushes it about
    car->transform()->SetRotation(Quaternion::Euler(4.0f, 0.0f, 3.0f));
    GameUtility::AddCarReadyComponents(car);
    // A spin about the vertical on top of the tilt: the hold must stop the yaw as well as the
    // drift, which the last check asks for.
    body->SetAngularVelocity({0.0f, 1.0f, 0.0f});
    float drift = 0.0f;
    for (int i = 0; i < 100; ++i) {
        Frame();
        // Put back at every step: what remains is at most one step of the settling's own speed.
        drift = std::max({drift, std::abs(body->position().x - 2.0f), std::abs(body->position().z - 10.0f)});
    }
    EXPECT_LT(drift, 2e-3f);
    EXPECT_NEAR(body->position().x, 2.0f, 1e-4f); // settled: nothing left to push it
    EXPECT_NEAR(body->position().z, 10.0f, 1e-4f);
    // Height is not held. The body must have sunk from its 1.5 m, which shows it really settled
    // and was not simply frozen.
    EXPECT_LT(body->position().y, 1.5f);
    EXPECT_NEAR(body->angularVelocity().y, 0.0f, 1e-4f);
}

TEST_F(StageTest, DuringTheRaceTheCarNeitherDriftsNorYaws) {
    WheeledCar();
    GameUtility::AddCarReadyComponents(car);
    // Lets the springs come to rest first, so the boost stage takes over a car standing at x = 2.
    for (int i = 0; i < 50; ++i)
        Frame();
    GameUtility::AddCarBoostStageComponents(car);
    for (int i = 0; i < 100; ++i) {
        // Knocks come at i = 0, 20, 40, 60 and 80. They are added to the current velocities, so
        // the forward speed gained so far is kept.
        if (i % 20 == 0) { // knocked sideways and about up, as a collision would leave it
            body->SetVelocity(body->velocity() + Vector3{6.0f, 0.0f, 0.0f});
            body->SetAngularVelocity(body->angularVelocity() + Vector3{0.0f, 3.0f, 0.0f});
        }
        Frame();
        // Checked in the very frame of the knock too: a correction that came one frame late would
        // already show at 6 m/s sideways.
        EXPECT_FLOAT_EQ(body->position().x, 2.0f);
        // For a yaw of t the x of the turned forward vector is sin t, so 1e-4 here allows about
        // 0.006 degrees.
        const Vector3 forward = body->rotation() * Vector3::forward;
        EXPECT_NEAR(forward.x, 0.0f, 1e-4f);
    }
    EXPECT_GT(body->velocity().z, 5.0f); // the engine drives it on meanwhile
}

// Each further normal is averaged with the blend so far, so the last one weighs half and the order
// matters: a, b gives 1/2 each, then c makes it 1/4, 1/4, 1/2. Normalising after the first pair
// would shift the ratio from 1:1:2 to about 1:1:1.41, so it may only happen at the end.
TEST_F(StageTest, BottomedOutWheelsBlendTheirNormalsHalfByHalf) {
    const Vector3 a = Vector3::up, b = Vector3::right, c = Vector3::forward;
    const std::array<Vector3, 2> two{a, b};
    const std::array<Vector3, 3> three{a, b, c};
    EXPECT_NEAR((CarWheelBottomOutHandle::BlendNormals(two) - (a + b).normalized()).magnitude(), 0.0f, 1e-5f);
    EXPECT_NEAR(
        (CarWheelBottomOutHandle::BlendNormals(three) - (a * 0.25f + b * 0.25f + c * 0.5f).normalized())
            .magnitude(),
        0.0f, 1e-5f);
    // No normals give the zero vector, not the NaN of a division by zero length.
    EXPECT_EQ(CarWheelBottomOutHandle::BlendNormals({}), Vector3::zero);
}

TEST_F(StageTest, ABottomedOutCarStopsSinkingButMayRiseAway) {
    // The mounts are 0.2 m below the car's origin, so they start at 0.6 - 0.2 = 0.4 m above the
    // road.
    WheeledCar(0.6f); // the mounts below the wheel radius: every spring wants a negative length
    car->AddComponent(new CarWheelBottomOutHandle());
    // With gravity off, the downward speed is just the 3 m/s set here and nothing renews it.
    body->SetUseGravity(false);
    body->SetVelocity({0.0f, -3.0f, 4.0f});
    Frame();
    ASSERT_TRUE(car->AllWheelControllers()[0]->IsBottomOut());
    // The handle ran after the wheels' step: the downward speed is gone, the forward kept.
    engine::PlayerLoop::RunFrame(kDt);
    // Only a lower bound: springs pushing the car up are welcome, sinking on is not.
    EXPECT_GE(body->velocity().y, -1e-3f);
    EXPECT_NEAR(body->velocity().z, 4.0f, 0.1f);
}

TEST_F(StageTest, WheelsTurnWithSpeedUpTo2000DegreesPerSecond) {
    WheeledCar(1.2f, false);
    car->AddComponent(new CarWheelRotate());
    body->SetUseGravity(false);
    const struct {
        // The rate is 20 degrees per second for each m/s until the cap: 50 gives 1000, 100 gives
        // 2000, and 150 would give 3000 but stays at 2000.
        float speed, degreesPerSecond;
    } cases[] = {{0.0f, 0.0f}, {50.0f, 1000.0f}, {100.0f, 2000.0f}, {150.0f, 2000.0f}};
    for (const auto& c : cases) {
        body->SetVelocity({0.0f, 0.0f, c.speed});
        engine::PlayerLoop::RunFrames(1, 0.0f);
        engine::Transform* view = car->AllWheelViewTransforms()[1];
        // Starting from identity, the angle measured below is the turn of this one update. At 0.01
        // s the largest turn is 20 degrees, far from the 180 where `Quaternion::Angle` would fold
        // back.
        view->SetLocalRotation(Quaternion::identity);
        car->OnUpdate(0.01f, 0.01f);
        EXPECT_NEAR(Quaternion::Angle(Quaternion::identity, view->localRotation()),
                    c.degreesPerSecond * 0.01f, 1e-2f)
            << "at " << c.speed << " m/s";
    }
}

TEST_F(StageTest, TheCameraTargetLiesOnTheRoadBelowOrFallsBackToTheCar) {
    WheeledCar(1.2f, false);
    car->AddComponent(new CarFocusTargetCreator());
    car->AddComponent(new CarFocusTargetUpdaterWhenReady());
    // The ready variant is found under the id of `CarFocusTargetUpdater`, so code that asks for
    // the updater need not know which variant is on the car.
    auto* updater = car->GetComponent<CarFocusTargetUpdater>(CarFocusTargetUpdater::UniqueId());
    body->SetUseGravity(false);
    Frame();
    // No road within 1010 m below the ray's start: the car's own position.
    EXPECT_NEAR((updater->Target()->position() - car->transform()->position()).magnitude(), 0.0f, 1e-4f);
    auto* road = engine::GameObject::Create("Road");
    road->SetLayer(kRoadLayer);
    // The top is at -50.5 + 0.5 = -50, and the box lies under the car at x = 2, z = 10. The target
    // must drop to that height while keeping the car's x.
    road->transform()->SetPosition({0.0f, -50.5f, 10.0f});
    road->AddComponent<physics::BoxCollider>()->SetSize({20.0f, 1.0f, 50.0f});
    Frame();
    EXPECT_NEAR(updater->Target()->position().y, -50.0f, 1e-3f);
    EXPECT_NEAR(updater->Target()->position().x, 2.0f, 1e-3f);
    // Without a creator the updater has nothing to move.
    car->RemoveComponent(CarFocusTargetCreator::UniqueId());
    EXPECT_EQ(updater->Target(), nullptr);
    // No check follows: the frame itself is the test, as updating with a null target must not
    // crash.
    Frame();
}

TEST_F(StageTest, TheWheelViewsSitAtTheSpringEndsWithTheirCallipersLevel) {
    WheeledCar(1.5f);
    car->AddComponent(new WheelSuspensionViewSync());
    car->transform()->SetRotation(Quaternion::Euler(10.0f, 0.0f, 0.0f));
    for (int i = 0; i < 3; ++i)
        Frame();
    for (int i = 0; i < 4; ++i) {
        const Wheels::WheelController* wheel = car->AllWheelControllers()[static_cast<std::size_t>(i)];
        // The offset is taken in the wheel's own space, so with the car pitched the view moves
        // along the tilted spring, not straight down in the world.
        const Vector3 expected =
            wheel->transform()->TransformPoint({0.0f, -wheel->Suspension().SpringLength(), 0.0f});
        EXPECT_NEAR(
            (car->AllWheelViewTransforms()[static_cast<std::size_t>(i)]->position() - expected).magnitude(),
            0.0f, 1e-4f);
    }
    // World rotation, not local: the car was pitched by 10 degrees, yet the calliper must stay
    // level. Wheel 0 is the only one with a registered calliper.
    EXPECT_NEAR(Quaternion::Angle(car->NonRotatePart(0)->rotation(), Quaternion::identity), 0.0f, 1e-2f);
}

TEST_F(StageTest, AnUpgradeMakesTheShownCarHop) {
    WheeledCar(1.2f, false);
    body->SetUseGravity(false);
    events->Fire(this, Game::GameEvent::OnPlayerUpgrade::Create());
    engine::PlayerLoop::RunFrames(2, kDt);
    // 3 m/s, less the pull of the four wheels hanging in the air over two steps.
    EXPECT_NEAR(body->velocity().y, 3.0f, 0.02f);
    car->OnHide(false, {});
    // Clears the first hop, so any upward speed found below could only come from the second event,
    // which a hidden car must ignore.
    body->SetVelocity(Vector3::zero);
    events->Fire(this, Game::GameEvent::OnPlayerUpgrade::Create());
    engine::PlayerLoop::RunFrames(2, kDt);
    EXPECT_NEAR(body->velocity().y, 0.0f, 0.02f);
}

TEST_F(StageTest, TheWaterSeesTheCarsVolumeBuoyancyNO2AndAirControl) {
    assemble = [](CarEntity& c) {
        auto* volume = engine::GameObject::Create("BodyVolume", c.transform());
        auto* front = engine::GameObject::Create("FrontBuoyancy", c.transform());
        auto* rear = engine::GameObject::Create("RearBuoyancy", c.transform());
        c.SetWaterPoints(volume->transform(), front->transform(), rear->transform());
        auto* calliper = engine::GameObject::Create("RearRightCalliper", c.transform());
        // Only the rear right wheel gets a part, and its null controller and view are accepted.
        // The rear left slot stays empty, so the interface must answer null for it.
        c.SetWheel(3, nullptr, nullptr, calliper->transform());
    };
    MakeCar({{"no2Property.baseNO2Capacity", 100},
             {"no2Property.no2MinConsumption", 10},
             {"no2Property.no2ConsumeVelocity", 10}});
    // The same car seen through the interface the water uses; the checks below go through it to
    // show that it reaches the entity's own data.
    Game::Car::ICarWaterBody& water = *car;
    EXPECT_EQ(water.CarRigidbody(), body);
    EXPECT_EQ(water.BodyVolumeTransform()->gameObject()->name(), "BodyVolume");
    EXPECT_EQ(water.FrontBuoyancyForcePoint()->gameObject()->name(), "FrontBuoyancy");
    EXPECT_EQ(water.RearBuoyancyForcePoint()->gameObject()->name(), "RearBuoyancy");
    EXPECT_EQ(water.LeftRearNonRotatePart(), nullptr);
    EXPECT_EQ(water.RightRearNonRotatePart()->gameObject()->name(), "RearRightCalliper");
    EXPECT_TRUE(water.ExhaustSmoke().empty());

    EXPECT_FALSE(water.IsNo2Using()); // no consumer yet
    car->AddComponent(new CarPlayerInput());
    car->AddComponent(new CarNO2Accumulator());
    car->AddComponent(new CarNo2Consumer());
    // Consumption needs the touch as well as the components, and a frame in which they can act on
    // it.
    TouchDown();
    Frame();
    EXPECT_TRUE(water.IsNo2Using());

    // The interface supplies both the component and its id, so its user can add, find and remove
    // it without naming the class.
    car->AddComponent(water.CreateForceInAir());
    EXPECT_NE(car->GetComponent<CarForceInAir>(water.ForceInAirComponentId()), nullptr);
    car->RemoveComponent(water.ForceInAirComponentId());
    EXPECT_FALSE(car->ContainComponent(CarForceInAir::UniqueId()));
}

} // namespace
} // namespace car_test
