/*
 * Runs the level camera rig through simulated frames and checks which camera holds the picture,
 * which rail it rides and what it looks at. A switch raises one camera's priority and sets the
 * brain's blend, so most checks compare the list of high-priority cameras with a single expected
 * name. Shots are components on the rig: a shift event or a direct AddComponent brings one in, and
 * its timer or the hiding of the rig takes it out. Fired events are delivered by the next frame,
 * so a frame follows a shift before its effect is read, while direct calls are checked at once.
 * The last two tests use a bare fixture to control the load themselves.
 */
#include "tests/game/camera/LevelCameraFixture.h"

#include "game/camera/LevelCameraBoost.h"
#include "game/camera/LevelCameraFocusUpdater.h"
#include "game/camera/LevelCameraSlowDown.h"
#include "game/camera/LevelCameraSwitcher.h"
#include "game/camera/LevelEvaluationCamera.h"
#include "game/car/components/CarStageComponents.h"
#include "game/core/GameLogicException.h"
#include "game/entity/EntityComponentRef.h"
#include "game/level/SceneManager.h"
#include "platform/engine/Camera.h"
#include "platform/vcam/SmoothPath.h"
#include "tests/support/FieldAccess.h"

namespace camera_test {
namespace {

using Game::GameCamera::LevelCameraBoost;
using Game::GameCamera::LevelCameraEntity;
using Game::GameCamera::LevelCameraSlowDown;
using Game::GameCamera::LevelCameraSwitcher;
using Game::GameCamera::LevelCameraType;
using Game::GameCamera::LevelDollyCamera;
using Game::GameCamera::LevelEvaluationCamera;
using math::Vector3;

constexpr int kHigh = LevelCameraEntity::VirtualCameraHighPriority;

// Starts each test with the car on the road and the rig loaded in its ready state. A fatal
// assertion in SetUp keeps the test body from running, so the bodies use car and rig without null
// checks.
class LevelCameraTest : public LevelCameraFixture {
protected:
    void SetUp() override {
        LevelCameraFixture::SetUp();
        car = ShowCar();
        ASSERT_NE(car, nullptr);
        // The car must be shown first: LoadRig copies the car member into the rig's targetCar
        // before it adds the ready components.
        rig = LoadRig();
        ASSERT_NE(rig, nullptr);
        // The ready components get one update here; the start camera test reads the targets and
        // the brain's active camera without running a frame of its own.
        RunFrame();
    }
    vcam::TrackedDolly* Body(LevelDollyCamera& shot) { return shot.TrackedDolly(); }
};

TEST_F(LevelCameraTest, TheRigTemplateHoldsEveryShotAndTheCarItsRails) {
    ASSERT_NE(rig->camera.get(), nullptr);
    ASSERT_NE(rig->cameraBrain.get(), nullptr);
    ASSERT_NE(rig->StartCamera321Noise(), nullptr);
    EXPECT_EQ(rig->startVirtualCamera.virtualCamera->trackedDolly(), nullptr)
        << "the start camera stands free";
    for (LevelDollyCamera* shot :
         {&rig->followVirtualCamera, &rig->boostVirtualCamera, &rig->slowDownDollyCamera,
          &rig->airSlowDownDollyCamera, &rig->slopeDownDollyCamera, &rig->evaluationCamera}) {
        SCOPED_TRACE(NameOf(*shot));
        ASSERT_NE(shot->virtualCamera.get(), nullptr);
        EXPECT_NE(Body(*shot), nullptr);
    }
    // The six dolly shots above plus the free start camera make seven.
    EXPECT_EQ(rig->allVirtualCameras.size(), 7u);
    for (vcam::SmoothPath* path :
         {car->FollowCameraPath(), car->BoostCameraPath(), car->SlowDownCameraPath(),
          car->AirSlowDownCameraPath(), car->SlopeDownCameraPath(), car->EvaluationCameraPath()}) {
        ASSERT_NE(path, nullptr);
        // The last waypoint's index, count - 1, serves as the far end of a shot's travel; with a
        // single waypoint it would be 0 and the camera could not move.
        EXPECT_GE(path->waypointCount(), 2);
    }
    ASSERT_NE(car->LookAtPoint(), nullptr);
}

TEST_F(LevelCameraTest, TheStartCameraShowsTheCarOnTheReadyScreenAndShakesOnlyWhenAsked) {
    // The whole list is compared, so this also proves that no second camera holds the high
    // priority.
    EXPECT_EQ(LiveCameras(), std::vector<std::string>{"StartVirtualCamera"});
    vcam::VirtualCamera* start = rig->startVirtualCamera.virtualCamera.get();
    EXPECT_EQ(rig->cameraBrain->ActiveVirtualCamera(), start);
    // The focus updater put the free camera on the car's focus target (on the road below it).
    const auto* creator =
        car->GetComponent<Game::Car::CarFocusTargetCreator>(Game::Car::CarFocusTargetCreator::UniqueId());
    ASSERT_NE(creator, nullptr);
    EXPECT_EQ(start->follow.get(), creator->Target());
    EXPECT_EQ(start->lookAt.get(), creator->Target());
    EXPECT_EQ(rig->followVirtualCamera.virtualCamera->follow.get(), nullptr) << "dolly shots are left alone";

    EXPECT_EQ(start->noiseProfile(), nullptr);
    // Shaking means assigning the rig's noise profile to the start camera, and stopping means
    // setting it back to null; both show at once, without a frame.
    rig->SetStartCameraShake(true);
    EXPECT_EQ(start->noiseProfile(), rig->StartCamera321Noise());
    rig->SetStartCameraShake(false);
    EXPECT_EQ(start->noiseProfile(), nullptr);
}

TEST_F(LevelCameraTest, ShiftsBringTheBoostShotUntilTheDecelerationStageBegins) {
    // The boost shot hands back to the follow shot when it ends, so the test begins there rather
    // than on the start camera.
    rig->SwitchToVirtualCameraConfig(rig->followVirtualCamera);
    EXPECT_EQ(LiveCameras(), std::vector<std::string>{"FollowVirtualCamera"});
    // The brain has one default blend, which the switch overwrites with the values of the shot
    // being switched to.
    EXPECT_EQ(rig->cameraBrain->defaultBlend.time, rig->followVirtualCamera.blendTime);
    EXPECT_EQ(rig->cameraBrain->defaultBlend.style, rig->followVirtualCamera.blendStyle);
    RunFrame();
    EXPECT_EQ(Body(rig->followVirtualCamera)->path.get(), car->FollowCameraPath());
    EXPECT_EQ(rig->followVirtualCamera.virtualCamera->lookAt.get(), car->CachedTransform());

    Shift();
    RunFrame();
    auto* boost = rig->GetComponent<LevelCameraBoost>(LevelCameraBoost::UniqueId());
    ASSERT_NE(boost, nullptr);
    EXPECT_EQ(LiveCameras(), std::vector<std::string>{"BoostVirtualCamera"});
    EXPECT_EQ(rig->cameraBrain->defaultBlend.time, rig->boostVirtualCamera.blendTime);
    RunFrame();
    EXPECT_EQ(Body(rig->boostVirtualCamera)->path.get(), car->BoostCameraPath());

    // A shift during the shot starts it again: a fresh component with its timer at 0.
    const float shot = rig->boostVirtualCamera.blendTime + rig->boostVirtualCamera.lastTime;
    // Running 60% of the shot leaves a margin over the 50% checked below, so frame rounding cannot
    // decide the result.
    RunSeconds(shot * 0.6f);
    // This reference turns false once its component is gone; a raw pointer kept across the second
    // shift could not show that.
    Game::Entity::EntityComponentRef<LevelCameraBoost> first(
        rig->GetComponent<LevelCameraBoost>(LevelCameraBoost::UniqueId()));
    ASSERT_TRUE(first);
    EXPECT_GT(first->Timer(), shot * 0.5f);
    Shift();
    RunFrame();
    EXPECT_FALSE(first) << "the old shot's component is gone";
    auto* second = rig->GetComponent<LevelCameraBoost>(LevelCameraBoost::UniqueId());
    ASSERT_NE(second, nullptr);
    // The fresh timer may have counted two frames at most by now, whereas a timer carried over
    // would stand above half the shot.
    EXPECT_LT(second->Timer(), 2.5f * kFrame);
    // Counted from the first shift this reaches 1.2 shot lengths, so a timer that had not
    // restarted would have ended the shot already. The next 0.6 brings the second shot to 1.2
    // lengths, past its own end.
    RunSeconds(shot * 0.6f);
    EXPECT_EQ(LiveCameras(), std::vector<std::string>{"BoostVirtualCamera"}) << "held from the second shift";
    RunSeconds(shot * 0.6f);
    EXPECT_EQ(rig->GetComponent(LevelCameraBoost::UniqueId()), nullptr);
    EXPECT_EQ(LiveCameras(), std::vector<std::string>{"FollowVirtualCamera"});

    // With this flag set a shift must not bring the boost shot. The event still gets two frames,
    // so the absence is not just a late delivery.
    rig->SwitchFollowCamera = true;
    Shift();
    RunFrames(2);
    EXPECT_EQ(rig->GetComponent(LevelCameraBoost::UniqueId()), nullptr);
    EXPECT_EQ(LiveCameras(), std::vector<std::string>{"FollowVirtualCamera"});
}

TEST_F(LevelCameraTest, SwitchingToTheLiveShotOrToNoneChangesNothing) {
    rig->SwitchToVirtualCameraConfig(rig->followVirtualCamera);
    // The 7 s linear blend and the priority of 5 below are marks: a switch that really ran would
    // replace them with the shot's own blend and the high priority.
    rig->cameraBrain->defaultBlend = {vcam::BlendDefinition::Style::Linear, 7.0f};
    rig->followVirtualCamera.virtualCamera->SetPriority(5);
    rig->SwitchToVirtualCameraConfig(rig->followVirtualCamera);
    rig->SwitchToVirtualCameraConfig(nullptr);
    EXPECT_EQ(rig->cameraBrain->defaultBlend.time, 7.0f);
    EXPECT_EQ(rig->cameraBrain->defaultBlend.style, vcam::BlendDefinition::Style::Linear);
    EXPECT_EQ(rig->followVirtualCamera.virtualCamera->priority(), 5);
    auto* switcher = rig->GetComponent<LevelCameraSwitcher>(LevelCameraSwitcher::UniqueId());
    ASSERT_NE(switcher, nullptr);
    // The null request must not clear the current shot either, or the next request for the follow
    // shot would count as a change.
    EXPECT_EQ(switcher->CurrentActiveVcConfig(), &rig->followVirtualCamera);
}

TEST_F(LevelCameraTest, SwitchingWithoutASwitcherFailsNamingTheRig) {
    rig->RemoveComponent(LevelCameraSwitcher::UniqueId());
    try {
        rig->SwitchToVirtualCameraConfig(rig->followVirtualCamera);
        FAIL() << "no exception";
    } catch (const Game::GameLogicException& e) {
        // The full text is compared, with the rig's name in the middle, so a change of wording in
        // the exception breaks this test.
        EXPECT_EQ(std::string(e.what()), "相机" + rig->Name() + "不包含组件LevelCameraSwitcher");
    }
}

TEST_F(LevelCameraTest, TheFollowShotSlidesAlongItsRailWithTheCarsSpeed) {
    rig->SwitchToVirtualCameraConfig(rig->followVirtualCamera);
    const float lowest = rig->virtualCameraLowestSpeedInStartPos;
    const float highest = rig->virtualCameraHighestSpeedInEndPos;
    // Waypoints are numbered from 0, so the rail's far end is the count minus one.
    const int last = car->FollowCameraPath()->waypointCount() - 1;
    const struct {
        float speedValue; // 3 x m/s
        float wayPoint;
    } cases[] = {
        {0.0f, 0.0f},
        {lowest * 0.5f, 0.0f},
        {lowest, 0.0f},
        {(lowest + highest) * 0.5f, last * 0.5f},
        {highest, static_cast<float>(last)},
        {highest * 2.0f, static_cast<float>(last)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.speedValue);
        // Speed values are three times the velocity in m/s, hence the division. Halfway between
        // the thresholds the camera stands at half of last; below the lowest it stays at 0 and
        // above the highest it stays at last.
        car->Rigidbody()->SetVelocity({0.0f, 0.0f, c.speedValue / 3.0f});
        // Called directly instead of through a frame, so no physics step can change the velocity
        // just set.
        rig->followVirtualCamera.PathPositionChange(LevelCameraType::FollowCamera);
        EXPECT_NEAR(rig->followVirtualCamera.currentWayPoint, c.wayPoint, 1e-4f);
        EXPECT_NEAR(Body(rig->followVirtualCamera)->pathPosition, c.wayPoint, 1e-4f);
        // Despite its name, the field holds the index of the last waypoint and not their number.
        EXPECT_EQ(rig->followVirtualCamera.wayPointsCount, last);
    }
}

// Checks the mapping as a pure function, with no scene. A speed of 25 in 20..30 over 4 gives (25 -
// 20) / 10 * 4 = 2. When both thresholds are 20, a speed of 20 would divide 0 by 0, so the
// expected result is a step: 0 below the threshold and the last waypoint from it on. Crossed
// thresholds of 30 and 20 give 0 for 25, which is under the lowest, and a count of 0 or -1 gives 0
// at every speed tried.
TEST(LevelDollyCameraTest, WayPointForSpeedHasNoDivisionByZeroWhenTheThresholdsMeet) {
    const struct {
        float s, lowest, highest;
        int count;
        float expected;
    } cases[] = {
        {10, 20, 20, 4, 0}, {20, 20, 20, 4, 4}, {30, 20, 20, 4, 4},  {25, 20, 30, 4, 2},
        {25, 30, 20, 4, 0}, {50, 20, 30, 0, 0}, {50, 20, 30, -1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.s << " in " << c.lowest << ".." << c.highest << " x" << c.count);
        const float w = LevelDollyCamera::WayPointForSpeed(c.s, c.lowest, c.highest, c.count);
        EXPECT_FALSE(std::isnan(w));
        EXPECT_FLOAT_EQ(w, c.expected);
    }
}

TEST_F(LevelCameraTest, TheSlowDownShotOfTheLevelTypeFliesItsRailBackToTheFirstWaypoint) {
    // The shot is chosen by the level type of this scene object, so it has to exist before a
    // slow-down component is added.
    auto* level = engine::GameObject::Create("Level")->AddComponent<Game::Level::SceneManager>();
    const struct {
        Game::Level::LevelType type;
        LevelDollyCamera* shot;
        vcam::SmoothPath* path;
    } cases[] = {
        {Game::Level::LevelType::Water, &rig->slowDownDollyCamera, car->SlowDownCameraPath()},
        {Game::Level::LevelType::Air, &rig->airSlowDownDollyCamera, car->AirSlowDownCameraPath()},
        {Game::Level::LevelType::Slope, &rig->slopeDownDollyCamera, car->SlopeDownCameraPath()},
    };
    LevelDollyCamera* previous = nullptr;
    for (const auto& c : cases) {
        SCOPED_TRACE(NameOf(*c.shot));
        testing_fields::WriteFields(*level, {{"levelType", static_cast<int>(c.type)}});
        // The type was written by field name; this confirms that the write reached the value the
        // getter returns.
        ASSERT_EQ(level->LevelType(), c.type);
        // A boost shot is brought in first, so that the slow-down has something to drop.
        Shift();
        RunFrame();
        ASSERT_NE(rig->GetComponent(LevelCameraBoost::UniqueId()), nullptr);
        rig->RemoveComponent(LevelCameraSlowDown::UniqueId());
        rig->AddComponent(new LevelCameraSlowDown());
        // No frame has run since the component was added: dropping the boost, switching the camera
        // and placing it on the rail all happen inside AddComponent.
        EXPECT_EQ(rig->GetComponent(LevelCameraBoost::UniqueId()), nullptr) << "the boost shot is dropped";
        EXPECT_EQ(LiveCameras(), std::vector<std::string>{NameOf(*c.shot)});
        vcam::TrackedDolly* body = Body(*c.shot);
        EXPECT_EQ(body->path.get(), c.path);
        EXPECT_EQ(c.shot->virtualCamera->lookAt.get(), car->CachedTransform());
        // The flight starts on the last waypoint and runs down to 0, the reverse of the way a
        // rising speed moves the follow shot.
        const float n = static_cast<float>(c.path->waypointCount() - 1);
        EXPECT_FLOAT_EQ(body->pathPosition, n);
        // A new flight stops the previous one where it was.
        if (previous) {
            // All three shots fly under one tween id. If the earlier flight were still running,
            // its position would go on falling during this half second.
            const float frozen = Body(*previous)->pathPosition;
            RunSeconds(0.5f);
            EXPECT_EQ(Body(*previous)->pathPosition, frozen);
        }
        // In the second and third cases the flight has already run 0.5 s for the frozen check, so
        // the position stays above 0 only while half of lastTime is longer than that, that is for
        // a lastTime over 1 s.
        RunSeconds(c.shot->lastTime * 0.5f);
        EXPECT_LT(body->pathPosition, n);
        EXPECT_GT(body->pathPosition, 0.0f);
        previous = c.shot;
    }
    // The last flight is at least half done, so a full lastTime more carries it past its end,
    // where the tween must be gone as well.
    RunSeconds(cases[2].shot->lastTime);
    EXPECT_FLOAT_EQ(Body(*cases[2].shot)->pathPosition, 0.0f);
    EXPECT_FALSE(tween::Tweens::IsTweening(LevelDollyCamera::kSlowDownTweenId));
}

TEST_F(LevelCameraTest, TheEvaluationShotPinsItsLookAtPointWhereTheCarStopped) {
    rig->SwitchToVirtualCameraConfig(rig->followVirtualCamera);
    RunFrames(3);
    rig->AddComponent(new LevelEvaluationCamera());
    EXPECT_EQ(LiveCameras(), std::vector<std::string>{"EvaluationCamera"});
    vcam::VirtualCamera* evaluation = rig->evaluationCamera.virtualCamera.get();
    EXPECT_EQ(evaluation->lookAt.get(), car->CachedTransform());
    vcam::SmoothPath* rail = car->EvaluationCameraPath();
    EXPECT_EQ(Body(rig->evaluationCamera)->path.get(), rail);
    // The rail is moved from the car to the rig, so the car can drive off without taking the
    // camera's path along.
    EXPECT_EQ(rail->transform()->parent(), rig->CachedTransform()) << "the rail stays behind";

    const float shot = rig->evaluationCamera.blendTime + rig->evaluationCamera.lastTime;
    RunSeconds(shot * 0.5f);
    EXPECT_NE(rig->GetComponent(LevelEvaluationCamera::UniqueId()), nullptr);
    EXPECT_EQ(evaluation->lookAt.get(), car->CachedTransform());
    // Together with the half above this makes 1.1 shot lengths. The component then removes itself,
    // and the look-at target changes from the car to the car's look-at point.
    RunSeconds(shot * 0.6f);
    EXPECT_EQ(rig->GetComponent(LevelEvaluationCamera::UniqueId()), nullptr);
    engine::Transform* point = car->LookAtPoint();
    EXPECT_EQ(evaluation->lookAt.get(), point);
    // Both positions are taken before the car moves; a point or rail still attached to the car
    // would shift by the full 40 m.
    const Vector3 pinned = point->position();
    const Vector3 railAt = rail->transform()->position();

    // The car is moved on (the next race, a tow): the shot keeps looking where it stopped.
    car->CachedTransform()->SetPosition(car->CachedTransform()->position() + Vector3{0.0f, 0.0f, 40.0f});
    RunFrames(3);
    EXPECT_LT((point->position() - pinned).magnitude(), 1e-4f);
    EXPECT_LT((rail->transform()->position() - railAt).magnitude(), 1e-4f);
    EXPECT_EQ(evaluation->lookAt.get(), point);
}

TEST_F(LevelCameraTest, ARigHiddenMidRaceLetsGoOfEverythingAndComesBackClean) {
    auto* level = engine::GameObject::Create("Level")->AddComponent<Game::Level::SceneManager>();
    testing_fields::WriteFields(*level, {{"levelType", static_cast<int>(Game::Level::LevelType::Water)}});
    rig->SwitchToVirtualCameraConfig(rig->followVirtualCamera);
    Shift();
    RunFrame();
    // Set so that the check after the reload can tell a reset flag from one that was never
    // touched.
    rig->SwitchFollowCamera = true;
    rig->AddComponent(new LevelCameraSlowDown());
    rig->AddComponent(new LevelEvaluationCamera());
    // The two ready components, the slow-down and the evaluation shot make four; the boost may
    // already have been dropped by the slow-down.
    ASSERT_GE(rig->ComponentNodeCount(), 4);
    ASSERT_TRUE(tween::Tweens::IsTweening(LevelDollyCamera::kSlowDownTweenId));

    LevelCameraEntity* first = rig;
    // Removing the system hides the rig but keeps the object in its pool, which is why the old
    // pointer can still be read below and is expected back from the second load.
    Game::SystemEntry::RemoveSystem(Game::GameCamera::LevelCameraSystem::UniqueId());
    RunFrame();
    EXPECT_FALSE(first->Available());
    EXPECT_EQ(first->ComponentNodeCount(), 0);
    EXPECT_FALSE(first->LateUpdateEnabled());
    EXPECT_FALSE(tween::Tweens::IsTweening(LevelDollyCamera::kSlowDownTweenId));
    EXPECT_EQ(first->targetCar, nullptr);
    Shift();
    RunFrames(2);
    EXPECT_EQ(first->ComponentNodeCount(), 0) << "a hidden rig no longer hears shifts";

    // The next level reuses the pooled rig: nothing of the last race is left on it.
    rig = LoadRig();
    ASSERT_NE(rig, nullptr);
    EXPECT_EQ(rig, first);
    EXPECT_FALSE(rig->SwitchFollowCamera);
    EXPECT_EQ(LiveCameras(), std::vector<std::string>{"StartVirtualCamera"});
    // Just the two ready components are back; a higher number would mean that one from the last
    // race survived.
    EXPECT_EQ(rig->ComponentNodeCount(), 2);
    Shift();
    RunFrame();
    EXPECT_NE(rig->GetComponent(LevelCameraBoost::UniqueId()), nullptr) << "subscribed once again";
}

} // namespace
} // namespace camera_test

namespace camera_test {
namespace {

// Shows neither car nor rig in SetUp, so each test decides when the load starts and what happens
// while it is pending. The rig is therefore handed a null targetCar.
class LevelCameraLoadTest : public LevelCameraFixture {};

TEST_F(LevelCameraLoadTest, ARigLoadedAfterTheLevelWasLeftIsHiddenAgain) {
    auto* system = Game::SystemBase::Create<Game::GameCamera::LevelCameraSystem>();
    task::Task<void> load = system->LoadAsync(false);
    ASSERT_FALSE(load.IsCompleted()) << "the template arrives in a later frame";
    // The system goes away while its load is still waiting for the template. The load must
    // nevertheless complete without an error and hide the rig that arrives late, or the next load
    // could not show it.
    Game::SystemEntry::RemoveSystem(Game::GameCamera::LevelCameraSystem::UniqueId());
    RunUntil([&] { return load.IsCompleted(); });
    ASSERT_TRUE(load.IsCompletedSuccessfully());
    RunFrame();
    // A second load finds the pooled rig hidden, not shown twice.
    rig = LoadRig();
    ASSERT_NE(rig, nullptr);
    EXPECT_TRUE(rig->Available());
    EXPECT_EQ(LiveCameras(), std::vector<std::string>{"StartVirtualCamera"});
}

TEST_F(LevelCameraLoadTest, ARigThatCannotBeShownEndsTheLoadWithTheReason) {
    // The root alone is not enough: a template already in the asset database could still be
    // served, so the database is emptied too.
    asset::AssetPath::SetRoot(root.string()); // the fixture's empty content folder
    asset::AssetDatabase::UnloadAll();
    auto* system = Game::SystemBase::Create<Game::GameCamera::LevelCameraSystem>();
    task::Task<void> load = system->LoadAsync(true);
    RunUntil([&] { return load.IsCompleted(); });
    ASSERT_TRUE(load.IsCompleted()) << "no silent wait";
    try {
        load.Result();
        FAIL() << "no failure";
    } catch (const std::runtime_error& e) {
        // The error must carry the asset's path, so that a failed load can be traced to the
        // missing template.
        EXPECT_NE(std::string(e.what()).find("Camera/LevelCamera"), std::string::npos) << e.what();
    }
    EXPECT_EQ(system->CameraEntity(), nullptr);
}

} // namespace
} // namespace camera_test
