/*
 * Runs a car and a camera rig through a fixed row of shots as a small state machine. Update
 * retries Boot until both entities are shown, then updates them each frame and tests the current
 * stage's one way out; FixedUpdate changes the car's speed in the two driving stages, in step with
 * physics. Both work from `stage_`, which Enter changes together with the stage clock. The stages
 * only move forward, and Evaluation is the last.
 */
#include "app/camerarig/CameraRigDemo.h"

#include "game/camera/GameUtility.h"
#include "game/camera/LevelCameraEntity.h"
#include "game/camera/LevelCameraSlowDown.h"
#include "game/camera/LevelEvaluationCamera.h"
#include "game/camera/PanoramaCameraController.h"
#include "game/car/CarEntity.h"
#include "game/car/GameUtility.h"
#include "game/car/components/CarStageComponents.h"
#include "game/core/Framework.h"
#include "game/entity/OnPlayerShiftEventArgs.h"
#include "game/level/SceneManager.h"
#include "platform/app/EventComponent.h"
#include "platform/asset/AssetDatabase.h"
#include "platform/asset/SceneAsset.h"
#include "platform/asset/TypeRegistry.h"
#include "platform/engine/Debug.h"
#include "platform/engine/FieldVisitor.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/physics/Rigidbody.h"

#include <algorithm>
#include <cstdio>

namespace app {

namespace {
// Indexed by the value of Stage, so the order must match the enum: Acceleration is 4 and gives
// "acceleration".
constexpr const char* kStageNames[] = {"boot",         "panorama flight", "ready",     "countdown",
                                       "acceleration", "deceleration",    "evaluation"};

// Does by hand what showing an entity needs: a copy of the template, then OnInit before OnShow,
// both with empty arguments. Null means the template, the copy or the wanted component was not
// there.
template <class T>
T* Show(const char* templatePath) {
    auto prefab = asset::AssetDatabase::Load<asset::Prefab>(templatePath);
    engine::GameObject* object = prefab ? prefab->Instantiate() : nullptr;
    T* logic = object ? object->GetComponent<T>() : nullptr;
    if (!logic) return nullptr;
    logic->OnInit({});
    logic->OnShow({});
    return logic;
}
} // namespace

// Copies the tuning values only. The stage, the timers, the entity pointers and the flight task
// keep their defaults, so a copy starts at Boot and shows its own car and rig. A new tuning field
// has to be added here by hand.
CameraRigDemo::CameraRigDemo(const CameraRigDemo& other)
    : engine::Behaviour(other), readySeconds(other.readySeconds), countdownSeconds(other.countdownSeconds),
      targetSpeed(other.targetSpeed), acceleration(other.acceleration), shiftSeconds(other.shiftSeconds),
      accelerationEndZ(other.accelerationEndZ), braking(other.braking), startZ(other.startZ) {}

// Clearing the clock here lets each stage measure its time from its own first frame. The flush
// gets the line out at once even when the output is a pipe.
void CameraRigDemo::Enter(Stage stage) {
    stage_ = stage;
    stageTime_ = 0.0f;
    std::printf("camera rig: %s at frame %ld\n", kStageNames[static_cast<int>(stage)],
                static_cast<long>(engine::Time::frameCount()));
    std::fflush(stdout);
}

void CameraRigDemo::Boot() {
    // The entities' events and passes go through the framework object, as in a level.
    if (!Game::Framework::EventComponent()) {
        // The event component can still be missing on a later frame; the flag keeps a second
        // framework object from being made meanwhile.
        if (!frameworkMade_) {
            auto* root = engine::GameObject::Create("Framework");
            root->AddComponent<fw::EventComponent>();
            root->AddComponent<Game::Framework>();
            frameworkMade_ = true;
        }
        return; // its Start runs before the next frame's update
    }
    car_ = Show<Game::Car::CarEntity>("Assets/Game/Entity/Car/Car01.prefab");
    rig_ = Show<Game::GameCamera::LevelCameraEntity>("Assets/Game/Entity/Camera/LevelCamera.prefab");
    if (!car_ || !rig_) {
        engine::Debug::LogError("camera rig: the car or the rig template did not load");
        // The stage is still Boot, so without this the next Update would try to show another car
        // and rig.
        SetEnabled(false);
        return;
    }
    car_->CachedTransform()->SetPosition({0.0f, 0.6f, startZ});
    // The rig gets its car before the ready components are added, so they already find it set.
    rig_->targetCar = car_;
    Game::Car::GameUtility::AddCarReadyComponents(car_);
    Game::GameCamera::GameUtility::AddLevelCameraReadyComponents(rig_);
    if (Game::Level::SceneManager* level = Game::Level::SceneManager::Current()) level->OnSceneLoadComplete();
    if (Game::GameCamera::PanoramaCameraController* flight =
            Game::GameCamera::PanoramaCameraController::Current()) {
        // The task is kept in `flight_` and Update polls it. A scene without a panorama controller
        // goes straight to the start camera.
        flight_ = flight->PanoramaCameraPlayAsync();
        Enter(Stage::Flight);
    } else {
        rig_->ShowStartCamera(car_);
        Enter(Stage::Ready);
    }
}

void CameraRigDemo::Update() {
    const float dt = engine::Time::deltaTime();
    stageTime_ += dt;
    // Past this return both `car_` and `rig_` are set, which is why the code below uses them
    // unchecked.
    if (stage_ == Stage::Boot) {
        Boot();
        return;
    }
    // What the framework's entity manager does for shown entities.
    car_->OnUpdate(dt, engine::Time::unscaledDeltaTime());
    rig_->OnUpdate(dt, engine::Time::unscaledDeltaTime());
    const physics::Rigidbody* body = car_->Rigidbody();
    switch (stage_) {
    case Stage::Flight:
        // The flight has no time limit here; the stage lasts until the task reports completion.
        if (flight_ && flight_->IsCompleted()) {
            flight_.reset();
            // Without a LevelCameraSystem the flight has nobody to hand over to: the start camera
            // takes the picture here.
            rig_->ShowStartCamera(car_);
            Enter(Stage::Ready);
        }
        break;
    case Stage::Ready:
        if (stageTime_ >= readySeconds) {
            rig_->SetStartCameraShake(true);
            Enter(Stage::Countdown);
        }
        break;
    case Stage::Countdown:
        if (stageTime_ >= countdownSeconds) {
            rig_->SetStartCameraShake(false);
            rig_->SwitchToVirtualCameraConfig(rig_->followVirtualCamera);
            car_->RemoveComponent(Game::Car::CarFixAtPoint::UniqueId());
            car_->AddComponent(new Game::Car::CarFixInRoad());
            car_->AddComponent(new Game::Car::CarWheelRotate());
            // Starting from zero puts the first shift a full `shiftSeconds` after the countdown.
            shiftTimer_ = 0.0f;
            Enter(Stage::Acceleration);
        }
        break;
    case Stage::Acceleration:
        shiftTimer_ += dt;
        if (shiftTimer_ >= shiftSeconds) {
            // The overshoot is dropped, not carried over: with 1.6 s between shifts and frames of
            // 0.5 s, shifts fall at 2.0 s and 4.0 s. The number goes up even if there was no event
            // component to fire through.
            shiftTimer_ = 0.0f;
            if (auto* events = Game::Framework::EventComponent())
                events->Fire(this, Game::GameEvent::OnPlayerShiftEventArgs::Create(
                                       shifts_, Game::Car::ShiftType::Perfect, shifts_));
            ++shifts_;
        }
        // With the default values the car needs 4.25 s and about 72 m to reach 34 m/s, then about
        // 1.7 s for the rest of the 130 m, so roughly three shifts fit in.
        if (body && body->position().z >= accelerationEndZ) {
            car_->RemoveComponent(Game::Car::CarFocusTargetUpdater::UniqueId());
            rig_->SwitchFollowCamera = true;
            rig_->AddComponent(new Game::GameCamera::LevelCameraSlowDown());
            Enter(Stage::Deceleration);
        }
        break;
    case Stage::Deceleration:
        // The one-second minimum stops a car that arrives almost still from skipping the slow-down
        // shot. From 34 m/s at 5 m/s² the speed drops below 0.3 after about 6.7 s.
        if (body && body->velocity().magnitude() < 0.3f && stageTime_ > 1.0f) {
            rig_->AddComponent(new Game::GameCamera::LevelEvaluationCamera());
            Enter(Stage::Evaluation);
        }
        break;
    default:
        break;
    }
}

void CameraRigDemo::FixedUpdate() {
    if (!car_ || (stage_ != Stage::Acceleration && stage_ != Stage::Deceleration)) return;
    physics::Rigidbody* body = car_->Rigidbody();
    if (!body) return;
    math::Vector3 v = body->velocity();
    const float dt = engine::Time::fixedDeltaTime();
    // The step is capped at both ends. With a fixed step of 0.02 s the gain is at most 0.16 m/s,
    // at 33.9 of 34 m/s it is the missing 0.1, and above the target it is zero, so this never
    // slows the car. Braking stops at zero instead of turning the car back. The x and y speeds are
    // left to physics.
    if (stage_ == Stage::Acceleration)
        v.z += std::clamp(targetSpeed - v.z, 0.0f, acceleration * dt);
    else
        v.z = std::max(0.0f, v.z - braking * dt);
    body->SetVelocity(v);
}

// Only lets go of the task and the pointers; the car and the rig are not destroyed here.
void CameraRigDemo::OnDestroy() {
    flight_.reset();
    car_ = nullptr;
    rig_ = nullptr;
}

// The two ranges guard the stage logic: a zero `shiftSeconds` would fire a shift on every update,
// and zero `braking` would take no speed off in Deceleration.
void CameraRigDemo::Visit(engine::FieldVisitor& v) {
    v.Field("readySeconds", readySeconds);
    v.Field("countdownSeconds", countdownSeconds);
    v.Field("targetSpeed", targetSpeed);
    v.Field("acceleration", acceleration);
    v.Field("shiftSeconds", shiftSeconds, engine::FieldRange::Above(0.0));
    v.Field("accelerationEndZ", accelerationEndZ);
    v.Field("braking", braking, engine::FieldRange::Above(0.0));
    v.Field("startZ", startZ);
}

void RegisterCameraRigTypes() { asset::TypeRegistry::RegisterComponent<CameraRigDemo>("CameraRigDemo"); }

} // namespace app
