#include "game/car/damage/CarCollisionDeformHandler.h"
#include "game/car/damage/CarCollisionDropHandler.h"
#include "platform/engine/Camera.h"
#include "platform/physics/MeshCollider.h"
#include "tests/game/car/damage/CrashScene.h"
#include "tests/platform/render/RenderTestSupport.h"

#include <gtest/gtest.h>

#include <map>

namespace damage_test {
namespace {

// Car01 driven at 20 m/s into the block: the hit dents the front panels and knocks the front bumper
// off; hiding the car, as a restart does, makes it whole again.
class CrashTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Runtime::Reset();
        engine::Scene::Create("Lv");
        ASSERT_EQ(scene.Build(), "");
    }
    void TearDown() override {
        engine::Runtime::Reset();
        asset::AssetDatabase::UnloadAll();
    }
    CrashScene scene;
};

TEST_F(CrashTest, Car01ListsItsDetachablePartsUnderThePartsRootAndEveryDentingPanelWithItsRenderer) {
    Game::Car::CarEntity* car = scene.car;
    ASSERT_NE(car->PartsRootTransform(), nullptr);
    EXPECT_EQ(car->PartsObjects().size(), 7u) << "doors, bumpers, spoiler, mirrors";
    EXPECT_EQ(car->DroppablePartsObjects().size(), car->PartsObjects().size());
    for (const auto& part : car->PartsObjects()) {
        ASSERT_NE(part.get(), nullptr);
        SCOPED_TRACE(part->name());
        EXPECT_EQ(part->transform()->parent(), car->PartsRootTransform());
        const auto* collider = part->GetComponent<physics::MeshCollider>();
        ASSERT_NE(collider, nullptr);
        EXPECT_FALSE(collider->enabled()) << "off while the part is on the car";
        EXPECT_TRUE(collider->convex());
    }
    const auto& filters = car->DeformablePartsMeshFilters();
    const auto& renderers = car->DeformablePartsMeshRenderers();
    ASSERT_EQ(filters.size(), renderers.size());
    EXPECT_GE(filters.size(), 10u);
    for (std::size_t i = 0; i < filters.size(); ++i) {
        ASSERT_NE(filters[i].get(), nullptr);
        ASSERT_NE(renderers[i].get(), nullptr);
        SCOPED_TRACE(filters[i]->gameObject()->name());
        EXPECT_EQ(filters[i]->gameObject(), renderers[i]->gameObject());
        // Dense enough that a 0.5 m dent moves many vertices, not just a corner.
        EXPECT_GE(filters[i]->sharedMesh()->vertexCount(), 144);
    }
}

TEST_F(CrashTest, Car01IntoABlockDentsItsNoseDropsTheFrontBumperAndARestartMakesItWhole) {
    ASSERT_FALSE(scene.car->DeformablePartsMeshFilters().empty());
    ASSERT_EQ(scene.car->DeformablePartsMeshFilters().size(),
              scene.car->DeformablePartsMeshRenderers().size());
    scene.Crash();

    const auto dented = scene.DentedPanels();
    EXPECT_NE(std::find(dented.begin(), dented.end(), "Hood"), dented.end())
        << ::testing::PrintToString(dented);
    for (const char* untouched : {"Roof", "TrunkLid", "RearBumper", "Spoiler"})
        EXPECT_EQ(std::find(dented.begin(), dented.end(), untouched), dented.end()) << untouched;
    engine::GameObject* bumper = engine::Scene::GetActive()->Find("Car01/Body/Parts/FrontBumper");
    EXPECT_EQ(bumper, nullptr) << "no longer on the car";
    const auto* drop = scene.car->GetComponent<Game::Car::CarCollisionDropHandler>(
        Game::Car::CarCollisionDropHandler::UniqueId());
    ASSERT_NE(drop, nullptr);
    ASSERT_FALSE(drop->DroppedPartObjectSet().empty());
    engine::GameObject* flown = nullptr;
    for (const auto& part : drop->DroppedPartObjectSet())
        if (part->name() == "FrontBumper") flown = part.get();
    ASSERT_NE(flown, nullptr);
    EXPECT_NE(flown->GetComponent<physics::Rigidbody>(), nullptr);
    EXPECT_GT(flown->transform()->position().y, -0.2f) << "its collider holds it on the road";
    for (const auto& part : drop->DroppedPartObjectSet())
        EXPECT_LT(part->transform()->position().z, 5.1f) << part->name() << " stays this side of the block";

    // The restart: the level flow hides the car; then shows it again and races anew.
    scene.car->OnHide(false, {});
    engine::PlayerLoop::RunFrame(CrashScene::kDt);
    EXPECT_TRUE(scene.DentedPanels().empty());
    for (const auto& part : scene.car->PartsObjects()) {
        SCOPED_TRACE(part->name());
        EXPECT_EQ(part->transform()->parent(), scene.car->PartsRootTransform());
        EXPECT_EQ(part->transform()->localPosition(), scene.places.at(part->name()));
        EXPECT_EQ(part->GetComponent<physics::Rigidbody>(), nullptr);
    }
}

// The damage as a player sees it, then the same car made whole by the restart
// (GR_SHOT_DIR=/some/folder keeps the two frames).
class CrashShotTest : public rendertest::PixelTest {
protected:
    void SetUp() override {
        PixelTest::SetUp();
        if (IsSkipped()) return;
        ASSERT_EQ(scene.Build(), "");
        engine::Camera* camera = engine::Camera::main();
        ASSERT_NE(camera, nullptr);
        // Beside the block's end, low, looking at where the nose meets the block.
        camera->transform()->SetPosition({-3.6f, 1.5f, 5.6f});
        camera->transform()->LookAt({0.0f, 0.15f, 3.6f});
    }
    void TearDown() override {
        PixelTest::TearDown();
        asset::AssetDatabase::UnloadAll();
    }
    CrashScene scene;
};

TEST_F(CrashShotTest, TheDentsAndTheDroppedBumperShowAndTheRestartedCarIsWhole) {
    scene.Crash();
    RenderFrame();
    Save("crash_after");
    const std::vector<math::Color32> after = pixels;
    // The restart puts the car back together where it stands: the same view without the damage.
    scene.car->OnHide(false, {});
    engine::PlayerLoop::RunFrame(CrashScene::kDt);
    scene.car->OnShow({});
    RenderFrame();
    Save("crash_restored");
    int changed = 0;
    for (std::size_t i = 0; i < pixels.size(); ++i)
        changed += pixels[i] != after[i] ? 1 : 0;
    EXPECT_GT(changed, static_cast<int>(pixels.size() / 100)) << "the damage is plain to see";
}

} // namespace
} // namespace damage_test
