#include "app/showcase/ShowcaseDirector.h"
#include "app/showcase/ShowcaseDriver.h"
#include "app/showcase/ShowcaseScene.h"
#include "game/AssetTypes.h"
#include "game/camera/CameraTypes.h"
#include "game/camera/GameMainCamera.h"
#include "platform/asset/AssetDatabase.h"
#include "platform/asset/EffectTypes.h"
#include "platform/asset/SceneAsset.h"
#include "platform/engine/ParticleSystem.h"
#include "platform/engine/Screen.h"
#include "platform/engine/TrailRenderer.h"
#include "platform/render/RenderAssets.h"
#include "platform/vcam/CameraBrain.h"
#include "platform/vcam/VcamTypes.h"
#include "platform/vcam/VirtualCamera.h"
#include "tests/platform/render/RenderTestSupport.h"

namespace {

// The showcase scene file plays on the real renderer, off-screen at 540 × 960, with the types the
// game binary registers. GR_SHOT_DIR=/tmp/shots keeps the frames it looks at.
class ShowcaseTest : public rendertest::PixelTest {
protected:
    void SetUp() override {
        PixelTest::SetUp();
        if (IsSkipped()) return;
        Game::RegisterAssetTypes();
        app::RegisterShowcaseTypes();
        auto file = asset::AssetDatabase::Load<asset::SceneAsset>("Assets/Game/Scene/Showcase.scene");
        ASSERT_NE(file, nullptr);
        file->Build(*engine::Scene::GetActive());
        brain = engine::Camera::main()->GetComponent<vcam::CameraBrain>();
    }
    void Play(float seconds) {
        engine::PlayerLoop::RunFrames(static_cast<int>(seconds * 60.0f + 0.5f), 1.0f / 60.0f);
    }
    template <class T>
    static T* Find(const char* name) {
        engine::GameObject* go = engine::Scene::GetActive()->Find(name);
        return go ? go->GetComponent<T>() : nullptr;
    }
    // Share of the screen's pixels that are the car's red.
    float RedShare() const {
        int red = 0;
        for (const auto& p : pixels)
            red += rendertest::IsRed(p) ? 1 : 0;
        return static_cast<float>(red) / static_cast<float>(pixels.size());
    }

    vcam::CameraBrain* brain = nullptr;
};

TEST_F(ShowcaseTest, TheCarDrivesWithItsEffectsAndTheShotsBlend) {
    ASSERT_NE(brain, nullptr);
    auto* car = engine::Scene::GetActive()->Find("ShowcaseCar");
    ASSERT_NE(car, nullptr);
    auto* follow = Find<vcam::VirtualCamera>("FollowCamera");
    auto* side = Find<vcam::VirtualCamera>("DollyCamera");

    Play(2.0f);
    EXPECT_EQ(brain->ActiveVirtualCamera(), follow);
    EXPECT_GT(car->transform()->position().z, 10.0f) << "the car drives down the road";
    EXPECT_GT(car->transform()->position().y, 0.3f) << "on its wheels, not through the road";
    auto* smoke = Find<engine::ParticleSystem>("ShowcaseCar/ExhaustSmoke");
    ASSERT_NE(smoke, nullptr);
    EXPECT_GT(smoke->particleCount(), 20);
    auto* mark = Find<engine::TrailRenderer>("ShowcaseCar/Wheel2Mark");
    ASSERT_NE(mark, nullptr);
    EXPECT_GT(mark->positionCount(), 5);
    RenderFrame();
    Save("showcase_follow");
    EXPECT_GT(RedShare(), 0.01f) << "the red car is in the follow shot";

    Play(2.7f); // the director switches at 4 s; the blend takes 1.5 s
    EXPECT_EQ(brain->ActiveVirtualCamera(), side);
    EXPECT_TRUE(brain->IsBlending());
    EXPECT_GT(brain->ActiveBlendWeight(), 0.2f);
    EXPECT_LT(brain->ActiveBlendWeight(), 0.8f);
    RenderFrame();
    Save("showcase_blend");

    Play(1.5f);
    EXPECT_FALSE(brain->IsBlending());
    RenderFrame();
    Save("showcase_dolly");
    EXPECT_GT(RedShare(), 0.002f) << "the side shot still looks at the car";
}

TEST_F(ShowcaseTest, TheShowGoesRoundAgain) {
    auto* driver = Find<app::ShowcaseDriver>("ShowcaseCar");
    ASSERT_NE(driver, nullptr);
    Play(16.0f);
    EXPECT_GE(driver->laps(), 1) << "back to the start after the end of the road";
    auto* car = engine::Scene::GetActive()->Find("ShowcaseCar");
    EXPECT_LT(car->transform()->position().z, 230.0f);
    RenderFrame();
    Save("showcase_lap");
}

} // namespace

namespace {

// A wide window with the scene drawn off-screen at a reduced size: the picture lands in the 9:16
// column, the bars beside it stay dark, and a resize moves the column in the same frame.
TEST_F(ShowcaseTest, AReducedSizeIsCopiedIntoTheColumnOfAWideWindow) {
    auto* main = Game::GameCamera::GameMainCamera::Current();
    ASSERT_NE(main, nullptr);
    engine::Screen::SetSize(960, 540);
    Play(1.0f);
    main->ApplyRenderSize({180, 320});
    Play(0.1f);
    RenderFrame();
    Save("showcase_wide_offscreen");
    ASSERT_EQ(width, 960);
    const int columnLeft = (960 - 304) / 2; // 540 × 0.5625 = 303.75 wide
    EXPECT_LT(Luma(At(columnLeft / 2, 270)), 40.0f) << "left bar";
    EXPECT_LT(Luma(At(960 - columnLeft / 2, 270)), 40.0f) << "right bar";
    EXPECT_GT(Luma(At(480, 500)), 100.0f) << "the sky at the top of the column";
}

} // namespace
