/*
 * Instantiates the shipped water pool and boat prefabs and checks that their references are set
 * and that they behave in play. The pool case alternates the car's component step with a physics
 * step and follows the car through one entry, floating, sinking and coming to rest. The boat case
 * announces the race start by hand and lets the player loop move the hull. Both rely on SetUp
 * having registered the asset types and created the framework object first.
 */
#include "WaterTestSupport.h"

#include "game/AssetTypes.h"
#include "game/track/BoatMove.h"
#include "game/track/CarForceInWater.h"
#include "game/track/CarWaterDetector.h"
#include "platform/asset/AssetDatabase.h"
#include "platform/asset/AssetPath.h"
#include "platform/asset/SceneAsset.h"

using Game::Car::CarForceInWater;
using Game::Car::CarWaterDetector;
using Game::Level::BoatMove;
using Game::Level::WaterArea;
using math::Vector3;

namespace water_test {
namespace {

// The water pool and boat templates as the levels use them, from the content tree.
class ShippedTemplatesTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Runtime::Reset();
        Game::RegisterAssetTypes();
        engine::Scene::Create("Lv");
        auto* root = engine::GameObject::Create("Framework");
        root->AddComponent<fw::EventComponent>();
        root->AddComponent<Game::Framework>();
        engine::PlayerLoop::RunFrame(1.0f / 60.0f);
    }
    void TearDown() override {
        engine::Runtime::Reset();
        asset::AssetDatabase::UnloadAll();
    }
    // Returns null when Load gives no prefab, which leaves the failure to the caller's assertion.
    static engine::GameObject* Instantiate(const char* path) {
        auto prefab = asset::AssetDatabase::Load<asset::Prefab>(path);
        return prefab ? prefab->Instantiate() : nullptr;
    }
};

TEST_F(ShippedTemplatesTest, TheWaterPoolIsWiredAndACarThatDrivesInSplashesFloatsThenSinks) {
    engine::GameObject* pool = Instantiate("Assets/Game/Entity/Track/WaterPool.prefab");
    ASSERT_NE(pool, nullptr);
    pool->transform()->SetPosition({0.0f, 0.0f, 100.0f});
    auto* area = pool->GetComponent<WaterArea>();
    ASSERT_NE(area, nullptr);
    // This call makes the area WaterArea::Current(). It is made by hand because the test runs no
    // level load.
    area->OnSceneLoadComplete();
    ASSERT_EQ(WaterArea::Current(), area);
    ASSERT_NE(area->WaterAreaSetting(), nullptr);
    EXPECT_NE(area->WaterSurfaceCollider(), nullptr);
    EXPECT_NE(area->WaterMeshRenderer(), nullptr);
    EXPECT_NE(area->WaterSurfaceFX(), nullptr);
    EXPECT_NE(area->LeftWaterFX(), nullptr);
    EXPECT_NE(area->RightWaterFX(), nullptr);
    ASSERT_NE(area->WaterSplashFX(), nullptr);
    ASSERT_NE(area->WaterSurfaceFxCamera(), nullptr);
    EXPECT_FALSE(area->WaterSurfaceFxCamera()->enabled());
    EXPECT_TRUE(area->WaterSurfaceFxCamera()->orthographic);
    EXPECT_GT(area->WaterAreaEndZ(), 100.0f);
    // The pool was moved through its transform, so the physics world has to take over the new
    // place before the car meets its colliders.
    physics::Physics::SyncTransforms();

    // A 1000 kg car with some drag coming off the road at 30 m/s, 2 m above the surface and falling.
    TestCar* car = MakeCar({1.5f, 2.0f, 101.0f});
    car->body->SetUseGravity(true);
    // The water damps no bobbing of its own: the body's drag settles it.
    car->body->SetDrag(1.5f);
    car->AddComponent(new CarWaterDetector());
    car->body->SetVelocity({0.0f, -6.0f, 30.0f});
    auto* detector = car->GetComponent<CarWaterDetector>(CarWaterDetector::UniqueId());
    const auto& setting = *area->WaterAreaSetting();
    int entries = 0;
    bool wasIn = false, sank = false, sunkCompletely = false;
    for (int step = 0; step < 400; ++step) {
        // The components run before the physics step, so the forces and velocities they set act
        // within the same step.
        car->OnFixedUpdate(kDt, kDt);
        physics::Physics::Simulate(kDt);
        // Counts only the change from outside to inside. A car that bobbed out of the water and
        // back in would raise entries to 2 and fail the check after the loop.
        if (detector->InWater() && !wasIn) {
            ++entries;
            EXPECT_TRUE(area->WaterSplashFX()->isEmitting());
            EXPECT_NEAR(area->WaterSplashFX()->transform()->position().x, 1.5f, 1e-3f);
        }
        wasIn = detector->InWater();
        // The test adds only the detector, so the force component is looked up again on each step
        // and may still be absent.
        const auto* force = car->GetComponent<CarForceInWater>(CarForceInWater::UniqueId());
        if (!force) continue;
        if (!force->IsSinking()) {
            EXPECT_GT(car->body->position().y, -1.5f) << "afloat while fast, step " << step;
        } else {
            // Remembered for the check after the loop, because the checks in this branch would
            // pass unnoticed if the car never sank.
            sank = true;
            // The fall is capped (one step of gravity and drag on top).
            EXPECT_GT(car->body->velocity().y, -setting.MAXSinkingDownSpeed() - 0.25f) << step;
        }
        sunkCompletely = sunkCompletely || force->IsCompleteSinking();
    }
    EXPECT_EQ(entries, 1);
    EXPECT_TRUE(detector->InWater());
    EXPECT_FLOAT_EQ(detector->WaterSurfaceHeight(), 0.0f);
    EXPECT_TRUE(sank);
    EXPECT_TRUE(sunkCompletely);
    EXPECT_FLOAT_EQ(car->body->velocity().z, 0.0f);
    // It comes to rest on the pool's bed, still in the water.
    EXPECT_NEAR(car->body->position().y, -8.0f + 0.25f, 0.1f);
}

TEST_F(ShippedTemplatesTest, TheBoatRunsItsHullForwardFromTheRaceStart) {
    engine::GameObject* boat = Instantiate("Assets/Game/Entity/Track/Boat.prefab");
    ASSERT_NE(boat, nullptr);
    boat->transform()->SetPosition({4.0f, 0.0f, 150.0f});
    auto* mover = boat->GetComponent<BoatMove>();
    ASSERT_NE(mover, nullptr);
    // Guards the index 0 used on the next line.
    ASSERT_EQ(mover->BoatMoveConfigs().size(), 1u);
    engine::Transform* hull = mover->BoatMoveConfigs()[0].BoatTransform();
    ASSERT_NE(hull, nullptr);
    EXPECT_EQ(hull->gameObject()->name(), "Hull");
    mover->OnRaceStarted();
    const Vector3 start = hull->position();
    // 60 frames of 1/60 s make one second, so the hull has to average more than 1 m/s along z.
    engine::PlayerLoop::RunFrames(60, 1.0f / 60.0f);
    EXPECT_GT(hull->position().z, start.z + 1.0f);
    EXPECT_NEAR(hull->position().x, start.x, 1e-3f);
}

} // namespace
} // namespace water_test
