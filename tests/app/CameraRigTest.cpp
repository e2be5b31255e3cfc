#include "app/camerarig/CameraRigDemo.h"
#include "game/AssetTypes.h"
#include "game/camera/LevelCameraEntity.h"
#include "game/car/CarEntity.h"
#include "platform/asset/AssetDatabase.h"
#include "platform/asset/SceneAsset.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Transform.h"
#include "platform/task/Scheduler.h"
#include "platform/vcam/CameraBrain.h"
#include "platform/vcam/VirtualCamera.h"
#include "tests/platform/render/RenderTestSupport.h"

#include <string>

namespace {

using Stage = app::CameraRigDemo::Stage;

// The "CameraRig" scene on the real renderer, off-screen at 540 x 960: the level camera rig and the
// Car01 template through one scripted race. Each shot must be the live one at its stage and must
// show the red car. GR_SHOT_DIR=/tmp/shots keeps the frames it looks at.
class CameraRigTest : public rendertest::PixelTest {
protected:
    void SetUp() override {
        PixelTest::SetUp();
        if (IsSkipped()) return;
        task::Scheduler::Install();
        Game::RegisterAssetTypes();
        app::RegisterCameraRigTypes();
        auto file = asset::AssetDatabase::Load<asset::SceneAsset>("Assets/Game/Scene/CameraRig.scene");
        ASSERT_NE(file, nullptr);
        file->Build(*engine::Scene::GetActive());
        engine::GameObject* go = engine::Scene::GetActive()->Find("Director");
        ASSERT_NE(go, nullptr);
        director = go->GetComponent<app::CameraRigDemo>();
        ASSERT_NE(director, nullptr);
    }
    void Play(float seconds) {
        engine::PlayerLoop::RunFrames(static_cast<int>(seconds * 60.0f + 0.5f), 1.0f / 60.0f);
    }
    // Frames until the director reaches `stage` (at most a minute of play).
    bool PlayUntil(Stage stage) {
        for (int i = 0; i < 3600 && director->stage() != stage; ++i)
            engine::PlayerLoop::RunFrame(1.0f / 60.0f);
        return director->stage() == stage;
    }
    std::string Live() const {
        const vcam::VirtualCamera* c = director->rig()->cameraBrain->ActiveVirtualCamera();
        return c ? c->gameObject()->name() : "(none)";
    }
    float RedShare() const {
        int red = 0;
        for (const auto& p : pixels)
            red += rendertest::IsRed(p) ? 1 : 0;
        return static_cast<float>(red) / static_cast<float>(pixels.size());
    }
    // The picture of the moment, kept as `name`, with the share of it that is the car's red.
    float Shot(const char* name) {
        RenderFrame();
        Save(name);
        return RedShare();
    }

    app::CameraRigDemo* director = nullptr;
};

TEST_F(CameraRigTest, EveryStageHasItsShotAndEachShotShowsTheCar) {
    ASSERT_TRUE(PlayUntil(Stage::Flight));
    Game::GameCamera::LevelCameraEntity* rig = director->rig();
    Game::Car::CarEntity* car = director->car();
    ASSERT_NE(rig, nullptr);
    ASSERT_NE(car, nullptr);
    Play(1.5f);
    EXPECT_EQ(Live(), "FlightHigh");
    Shot("camerarig_panorama");
    Play(3.5f);
    EXPECT_EQ(Live(), "FlightLow") << "past the first camera's stretch";

    ASSERT_TRUE(PlayUntil(Stage::Ready));
    Play(0.1f);
    EXPECT_EQ(Live(), "StartVirtualCamera");
    ASSERT_TRUE(PlayUntil(Stage::Countdown));
    Play(1.5f);
    EXPECT_EQ(rig->startVirtualCamera.virtualCamera->noiseProfile(), rig->StartCamera321Noise());
    EXPECT_GT(Shot("camerarig_countdown"), 0.05f) << "the start camera frames the car";

    ASSERT_TRUE(PlayUntil(Stage::Acceleration));
    EXPECT_EQ(rig->startVirtualCamera.virtualCamera->noiseProfile(), nullptr)
        << "no shake after the countdown";
    Play(1.2f);
    EXPECT_EQ(Live(), "FollowVirtualCamera");
    EXPECT_GT(Shot("camerarig_follow"), 0.01f);
    Play(0.7f); // the first shift comes 1.6 s into the stage
    EXPECT_EQ(Live(), "BoostVirtualCamera");
    EXPECT_GT(Shot("camerarig_boost"), 0.01f);
    Play(0.8f);
    EXPECT_EQ(Live(), "FollowVirtualCamera") << "back after the boost shot's blend and hold";

    ASSERT_TRUE(PlayUntil(Stage::Deceleration));
    Play(1.5f);
    EXPECT_EQ(Live(), "SlowDownDollyCamera") << "the scene's level is a water level";
    EXPECT_GT(Shot("camerarig_slowdown"), 0.01f);

    ASSERT_TRUE(PlayUntil(Stage::Evaluation));
    Play(3.0f);
    EXPECT_EQ(Live(), "EvaluationCamera");
    engine::Transform* point = car->LookAtPoint();
    ASSERT_NE(point, nullptr);
    EXPECT_EQ(rig->evaluationCamera.virtualCamera->lookAt.get(), point);
    EXPECT_EQ(point->parent(), rig->CachedTransform()) << "pinned where the car stopped";
    EXPECT_GT(Shot("camerarig_evaluation"), 0.03f);
}

} // namespace
