#include "game/AssetTypes.h"
#include "game/car/CarEntity.h"
#include "game/car/damage/CarCollisionDeformHandler.h"
#include "game/car/damage/CarCollisionDropHandler.h"
#include "game/car/damage/CarDamageComponents.h"
#include "game/core/Framework.h"
#include "platform/app/EventComponent.h"
#include "platform/asset/AssetDatabase.h"
#include "platform/asset/SceneAsset.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Material.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Rigidbody.h"
#include "tests/platform/render/RenderTestSupport.h"

#include <gtest/gtest.h>

#include <map>

namespace damage_test {
namespace {

using math::Vector3;

// The shipped Car01 in the CarPreview scene (road, light, camera), driven at 20 m/s into a concrete
// block 3 m ahead of its nose: the hit dents the front panels and knocks the front bumper off; hiding
// the car, as a restart does, makes it whole again.
struct CrashScene {
    static constexpr float kDt = 0.02f;

    void Build() {
        Game::RegisterAssetTypes();
        auto* root = engine::GameObject::Create("Framework");
        root->AddComponent<fw::EventComponent>();
        root->AddComponent<Game::Framework>();
        engine::PlayerLoop::RunFrame(kDt);
        auto file = asset::AssetDatabase::Load<asset::SceneAsset>("Assets/Game/Scene/CarPreview.scene");
        ASSERT_NE(file, nullptr);
        file->Build(*engine::Scene::GetActive());
        engine::Scene::GetActive()->Find("Road")->SetTag("indeformable"); // landings do not dent
        auto* block = engine::GameObject::Create("Block");
        block->transform()->SetPosition({0.0f, 0.4f, 5.6f});
        block->AddComponent<physics::BoxCollider>()->SetSize({5.0f, 0.8f, 1.0f});
        block->AddComponent<engine::MeshFilter>()->SetSharedMesh(
            engine::Mesh::CreateCube({5.0f, 0.8f, 1.0f}));
        auto concrete = std::make_shared<engine::Material>("Lit");
        concrete->color = {0.62f, 0.62f, 0.6f, 1.0f};
        block->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(concrete);
        carObject = engine::Scene::GetActive()->Find("Car01");
        ASSERT_NE(carObject, nullptr);
        car = carObject->GetComponent<Game::Car::CarEntity>();
        ASSERT_NE(car, nullptr);
        car->OnInit({});
        car->OnShow({});
        for (int i = 0; i < 50; ++i) // settle on the springs
            Frame();
        for (const auto& filter : car->DeformablePartsMeshFilters())
            undented[filter->gameObject()->name()] = filter->sharedMesh()->vertices();
        for (const auto& part : car->PartsObjects())
            places[part->name()] = part->transform()->localPosition();
    }

    // Entity update, then the loop (events, physics with the collision messages).
    void Frame() {
        car->OnUpdate(kDt, kDt);
        engine::PlayerLoop::RunFrame(kDt);
    }

    void Crash() {
        Game::Car::AddCarDamageComponents(car);
        car->Rigidbody()->SetVelocity({0.0f, 0.0f, 20.0f});
        for (int i = 0; i < 50; ++i) // 1 s: into the block and back to rest
            Frame();
    }

    std::vector<std::string> DentedPanels() const {
        std::vector<std::string> names;
        for (const auto& filter : car->DeformablePartsMeshFilters())
            if (filter->sharedMesh()->vertices() != undented.at(filter->gameObject()->name()))
                names.push_back(filter->gameObject()->name());
        return names;
    }

    engine::GameObject* carObject = nullptr;
    Game::Car::CarEntity* car = nullptr;
    std::map<std::string, std::vector<Vector3>> undented;
    std::map<std::string, Vector3> places;
};

class CrashTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Runtime::Reset();
        engine::Scene::Create("Lv");
        scene.Build();
    }
    void TearDown() override {
        engine::Runtime::Reset();
        asset::AssetDatabase::UnloadAll();
    }
    CrashScene scene;
};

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
        scene.Build();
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
