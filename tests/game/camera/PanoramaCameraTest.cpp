/*
 * Flies the level's introductory camera tour and checks how the picture passes between the flight
 * and the rig's start camera. The scene is built by hand with round distances, so the expected
 * camera, path position and look-at cart position follow from the elapsed time alone. A tour is a
 * task: its first step runs inside the call, later steps run once a frame, and errors come out
 * when its result is read. The remaining tests cover a tour of no time, a camera without a dolly,
 * a level without a flight, and the choice of camera after loading.
 */
#include "tests/game/camera/LevelCameraFixture.h"

#include "game/camera/PanoramaCameraController.h"
#include "game/data/GameDataSystem.h"
#include "platform/engine/Time.h"
#include "platform/math/AnimationCurve.h"
#include "platform/vcam/DollyCart.h"
#include "platform/vcam/SmoothPath.h"

namespace camera_test {
namespace {

using Game::GameCamera::LevelCameraEntity;
using Game::GameCamera::LevelCameraSystem;
using Game::GameCamera::PanoramaCameraController;

constexpr int kHigh = LevelCameraEntity::VirtualCameraHighPriority;

// A level's flight as a level scene places it: two cameras on a straight 100 m path whose stretches
// end at 40 m and at 100 m, a look-at cart on a path of its own, linear curves, 10 s.
class PanoramaCameraTest : public LevelCameraFixture {
protected:
    void SetUp() override {
        LevelCameraFixture::SetUp();
        car = ShowCar();
        ASSERT_NE(car, nullptr);
        auto* path = engine::GameObject::Create("FlightPath")->AddComponent<vcam::SmoothPath>();
        path->SetWaypoints({{{0.0f, 20.0f, 0.0f}}, {{0.0f, 20.0f, 100.0f}}});
        auto* targetPath = engine::GameObject::Create("TargetPath")->AddComponent<vcam::SmoothPath>();
        targetPath->SetWaypoints({{{0.0f, 0.0f, 50.0f}}, {{0.0f, 0.0f, 150.0f}}});
        auto* cart = engine::GameObject::Create("LookAtPoint")->AddComponent<vcam::DollyCart>();
        cart->path = targetPath;
        auto* object = engine::GameObject::Create("Panorama");
        flight = object->AddComponent<PanoramaCameraController>();
        for (float end : {40.0f, 100.0f}) {
            auto* go = engine::GameObject::Create("Flight" + std::to_string(static_cast<int>(end)));
            auto* camera = go->AddComponent<vcam::VirtualCamera>();
            auto* body = go->AddComponent<vcam::TrackedDolly>();
            body->path = path;
            // A body's position in the scene marks where its camera's stretch ends. The flight
            // reads these marks when it starts and then moves the bodies, so they are gone
            // afterwards.
            body->pathPosition = end;
            body->autoDolly.enabled = true; // the flight drives the bodies itself
            flight->panoramaVirtualCameras.emplace_back(camera);
        }
        flight->virtualCameraSmoothPath = path;
        flight->panoramaCameraLookAtPointDollyCart = cart;
        flight->panoramaVirtualCameraMoveAnimationCurve = math::AnimationCurve::Linear(0, 0, 1, 1);
        flight->panoramaCameraTargetMoveAnimationCurve = math::AnimationCurve::Linear(0, 0, 1, 1);
        flight->panoramaVirtualCameraMoveTime = 10.0f;
        // Makes this flight the one returned by Current(), through which the camera system finds
        // it; OnSceneUnLoad takes it back.
        flight->OnSceneLoadComplete();
    }
    vcam::VirtualCamera* Camera(int i) const {
        return flight->panoramaVirtualCameras[static_cast<std::size_t>(i)].get();
    }

    PanoramaCameraController* flight = nullptr;
};

TEST_F(PanoramaCameraTest, AFirstVisitFliesTheLevelAndHandsOverToTheStartCamera) {
    rig = LoadRig(true);
    ASSERT_NE(rig, nullptr);
    ASSERT_EQ(PanoramaCameraController::Current(), flight);
    EXPECT_TRUE(LiveCameras().empty()) << "a level never played leaves the picture to the flight";

    task::Task<void> tour = LevelCameraSystem::Get()->ShowPanoramaCamera();
    // No frame has run yet: the marks, the path units and the look-at target are all set up inside
    // the call.
    ASSERT_EQ(flight->panoramaVirtualCameraSwitchPathPositions, (std::vector<float>{40.0f, 100.0f}));
    for (const auto& body : flight->panoramaVirtualCameraTrackedDollies) {
        EXPECT_EQ(body->positionUnits, vcam::PositionUnits::Distance);
        // SetUp switched the automatic dolly on so that this check can see the flight switch it
        // off.
        EXPECT_FALSE(body->autoDolly.enabled);
    }
    EXPECT_EQ(Camera(0)->lookAt.get(), flight->panoramaCameraLookAtPointDollyCart->transform());
    // Frame by frame: the first camera while the cameras have covered at most 40 m, the second after.
    float elapsed = engine::Time::deltaTime(); // the call's own frame counts
    int frames = 0;
    // Ten seconds at 60 frames a second take about 600 frames; the cap of 2000 ends the loop if
    // the tour never completes.
    while (!tour.IsCompleted() && frames < 2000) {
        // The curves are linear, so the distance is the elapsed share of 10 s times 100 m. At 5 s
        // that is 50 m, which is past the first mark of 40, so the second camera is live.
        const float covered = std::min(elapsed / 10.0f, 1.0f) * 100.0f;
        SCOPED_TRACE(testing::Message() << "at " << covered << " m");
        EXPECT_NEAR(flight->panoramaVirtualCameraTrackedDollies[0]->pathPosition, covered, 1e-3f);
        // The cart keeps its own units: its path has two waypoints, so its position runs from 0 to
        // 1 while the cameras cover 0 to 100 m.
        EXPECT_NEAR(flight->panoramaCameraLookAtPointDollyCart->position, covered / 100.0f, 1e-4f);
        // Both priority checks use the same tolerance around 40 m, so exactly one camera is
        // expected to be live in each frame.
        EXPECT_EQ(Camera(0)->priority() == kHigh, covered <= 40.0f + 1e-3f);
        EXPECT_EQ(Camera(1)->priority() == kHigh, covered > 40.0f + 1e-3f);
        RunFrame();
        elapsed += kFrame;
        ++frames;
    }
    ASSERT_TRUE(tour.IsCompleted());
    tour.Result();
    // It ended on the first frame whose time reached 10 s (the frame counted above is that one).
    EXPECT_GE(elapsed, 10.0f - 1e-3f);
    // One frame earlier the time was still short of 10 s, so the tour is neither cut short nor a
    // frame late.
    EXPECT_LT(elapsed - kFrame, 10.0f - 1e-3f);
    EXPECT_NE(Camera(0)->priority(), kHigh);
    EXPECT_NE(Camera(1)->priority(), kHigh);
    EXPECT_EQ(LiveCameras(), std::vector<std::string>{"StartVirtualCamera"});
    EXPECT_EQ(rig->startVirtualCamera.virtualCamera->lookAt.get() != nullptr, true);
}

TEST_F(PanoramaCameraTest, ASecondFlightMeasuresItsStretchesAfreshAndAZeroMoveTimeEndsAtOnce) {
    rig = LoadRig(true);
    ASSERT_NE(rig, nullptr);
    flight->panoramaVirtualCameraMoveTime = 0.0f;
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        // The bodies stand where the last flight left them; put the scene's marks back.
        Camera(0)->trackedDolly()->pathPosition = 40.0f;
        Camera(1)->trackedDolly()->pathPosition = 100.0f;
        task::Task<void> tour = flight->PanoramaCameraPlayAsync();
        // No frame is run here, so the whole tour, including the handover to the start camera,
        // must finish inside the call.
        EXPECT_TRUE(tour.IsCompleted()) << "a flight of no time ends on its first frame";
        EXPECT_EQ(flight->panoramaVirtualCameraSwitchPathPositions, (std::vector<float>{40.0f, 100.0f}));
        // Still two after the second run: the lists are rebuilt for each flight, not appended to.
        EXPECT_EQ(flight->panoramaVirtualCameraTrackedDollies.size(), 2u);
        EXPECT_NEAR(flight->panoramaVirtualCameraTrackedDollies[0]->pathPosition, 100.0f, 1e-3f);
        EXPECT_EQ(LiveCameras(), std::vector<std::string>{"StartVirtualCamera"});
    }
}

TEST_F(PanoramaCameraTest, AFlightCameraWithoutATrackedDollyFailsNamingIt) {
    rig = LoadRig(true);
    ASSERT_NE(rig, nullptr);
    auto* loose = engine::GameObject::Create("LooseCamera")->AddComponent<vcam::VirtualCamera>();
    flight->panoramaVirtualCameras.emplace_back(loose);
    task::Task<void> tour = LevelCameraSystem::Get()->ShowPanoramaCamera();
    // The failure is kept in the task, not thrown by the call, so it surfaces only when Result()
    // is read.
    ASSERT_TRUE(tour.IsCompleted());
    try {
        tour.Result();
        FAIL() << "no failure";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("LooseCamera"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("TrackedDolly"), std::string::npos) << e.what();
    }
}

TEST_F(PanoramaCameraTest, WhoTakesThePictureAfterLoadingDependsOnTheFirstVisit) {
    Game::SystemBase::Create<Game::GameSystem::GameDataSystem>();
    const struct {
        bool isFirst;
        int highestScore;
        bool startCameraLive;
    } cases[] = {{true, 0, false}, {true, 120, true}, {false, 0, true}, {false, 120, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "isFirst " << c.isFirst << ", best " << c.highestScore);
        // The score must be in place before the load, because the load decides who takes the
        // picture. Only a first visit with a best score of 0 leaves it to the flight.
        Game::GameSystem::GameDataSystem::Get()->SetHighestScore(c.highestScore);
        // The ready components are left out, so no focus updater replaces the start camera's
        // target and it still follows the car itself.
        rig = LoadRig(c.isFirst, false);
        ASSERT_NE(rig, nullptr);
        RunFrame();
        EXPECT_EQ(rig->startVirtualCamera.virtualCamera->priority() == kHigh, c.startCameraLive);
        if (c.startCameraLive) {
            EXPECT_EQ(rig->startVirtualCamera.virtualCamera->follow.get(), car->CachedTransform());
        }
        // The rig has to be hidden before the next case, since the loop creates the system and
        // loads the rig anew each time.
        Game::SystemEntry::RemoveSystem(LevelCameraSystem::UniqueId());
        RunFrame();
        EXPECT_FALSE(rig->Available()) << "removing the system hides the rig";
    }
}

TEST_F(PanoramaCameraTest, TheFlightEndsWithTheLevelThatHoldsIt) {
    // Once the level has let go of its flight, Current() is null and the tour has nothing to wait
    // for.
    flight->OnSceneUnLoad();
    EXPECT_EQ(PanoramaCameraController::Current(), nullptr);
    rig = LoadRig(true);
    ASSERT_NE(rig, nullptr);
    task::Task<void> tour = LevelCameraSystem::Get()->ShowPanoramaCamera();
    EXPECT_TRUE(tour.IsCompleted()) << "no flight in the level: the start camera at once";
    EXPECT_EQ(LiveCameras(), std::vector<std::string>{"StartVirtualCamera"});
}

} // namespace
} // namespace camera_test
