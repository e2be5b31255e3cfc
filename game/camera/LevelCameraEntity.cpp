/*
 * Runs the level's shots by setting virtual camera priorities and leaving the picture to the
 * brain. OnShow lowers the cameras and subscribes to shifts, and OnHide reverses the subscription
 * and drops the car. In between, OnUpdate and LateUpdate hand a late car to the start camera, and
 * LateUpdate slides the live follow or boost shot. The start camera is raised directly here, while
 * other shot changes go through the LevelCameraSwitcher component, which must be attached before
 * the first of them.
 */
#include "game/camera/LevelCameraEntity.h"

#include "game/camera/LevelCameraBoost.h"
#include "game/camera/LevelCameraSwitcher.h"
#include "game/car/CarEntity.h"
#include "game/core/Framework.h"
#include "game/core/GameLogicException.h"
#include "game/entity/OnPlayerShiftEventArgs.h"
#include "game/util/CommonUtility.h"
#include "platform/app/EventComponent.h"
#include "platform/engine/Camera.h"
#include "platform/engine/FieldVisitor.h"
#include "platform/tween/Tween.h"
#include "platform/vcam/CameraBrain.h"
#include "platform/vcam/NoiseSettings.h"
#include "platform/vcam/VirtualCamera.h"

namespace Game::GameCamera {

// No profile means no shake, so a template without startCamera321Noise stays still even when
// shaking is true.
void LevelCameraEntity::SetStartCameraShake(bool shaking) {
    if (vcam::VirtualCamera* start = startVirtualCamera.virtualCamera.get())
        start->SetNoiseProfile(shaking ? startCamera321Noise : nullptr);
}

// The switcher is looked up on every call, so it may be attached after the rig is shown, as
// GameUtility::AddLevelCameraReadyComponents does.
void LevelCameraEntity::SwitchToVirtualCameraConfig(const VirtualCameraConfig* config) {
    auto* switcher = GetComponent<LevelCameraSwitcher>(LevelCameraSwitcher::UniqueId());
    if (!switcher) throw GameLogicException("相机" + Name() + "不包含组件LevelCameraSwitcher");
    switcher->SwitchToVirtualCameraConfig(config);
}

// Without a car the start camera keeps the follow and look-at targets it already has.
void LevelCameraEntity::BindStartCamera(Car::CarEntity* car) {
    vcam::VirtualCamera* start = startVirtualCamera.virtualCamera.get();
    if (!start || !car) return;
    start->follow = car->CachedTransform();
    start->lookAt = car->CachedTransform();
}

void LevelCameraEntity::TakeCarIntoStartCamera() {
    // The flag lets the late bind happen once per wait. Binding on every frame would overwrite the
    // target that the focus updater gives the start camera later.
    if (!startCameraAwaitsCar || !targetCar) return;
    startCameraAwaitsCar = false;
    BindStartCamera(targetCar);
}

void LevelCameraEntity::OnUpdate(float elapseSeconds, float realElapseSeconds) {
    // Before the components, so that the focus updater moves the start camera on to the car's
    // focus target once there is one.
    TakeCarIntoStartCamera();
    GameEntityLogic::OnUpdate(elapseSeconds, realElapseSeconds);
}

void LevelCameraEntity::ShowStartCamera(Car::CarEntity* car) {
    vcam::VirtualCamera* start = startVirtualCamera.virtualCamera.get();
    if (!start) return;
    BindStartCamera(car);
    startCameraAwaitsCar = car == nullptr;
    // Nothing is lowered here, so having a single high-priority camera relies on OnShow having put
    // the others low and on no other shot being raised since.
    start->SetPriority(VirtualCameraHighPriority);
}

void LevelCameraEntity::BindOwners() {
    // The start camera is a plain VirtualCameraConfig and is not in this list; a new
    // LevelDollyCamera member has to be added to it.
    for (LevelDollyCamera* shot : {&followVirtualCamera, &boostVirtualCamera, &airSlowDownDollyCamera,
                                   &slowDownDollyCamera, &slopeDownDollyCamera, &evaluationCamera})
        shot->owner = this;
}

void LevelCameraEntity::OnInit(const fw::UserData& userData) {
    GameEntityLogic::OnInit(userData);
    BindOwners();
}

void LevelCameraEntity::OnShow(const fw::UserData& userData) {
    GameEntityLogic::OnShow(userData);
    BindOwners(); // a copied template points its shots at the copy
    for (const auto& vc : allVirtualCameras)
        if (vcam::VirtualCamera* c = vc.get()) c->SetPriority(VirtualCameraLowPriority);
    // Both flags belong to one level and must not carry over when the pooled rig is shown again.
    SwitchFollowCamera = false;
    startCameraAwaitsCar = false;
    if (auto* events = Framework::EventComponent(); events && !subscribed) {
        events->Subscribe(GameEvent::OnPlayerShiftEventArgs::UniqueId(),
                          fw::GameEventHandler::Bind<&LevelCameraEntity::OnPlayerShift>(this));
        // Guards against a double subscription if OnShow runs twice, and stays false without an
        // event component, so OnHide removes only a handler that was added.
        subscribed = true;
    }
}

void LevelCameraEntity::OnHide(bool isShutdown, const fw::UserData& userData) {
    GameEntityLogic::OnHide(isShutdown, userData);
    if (auto* events = Framework::EventComponent(); events && subscribed)
        events->Unsubscribe(GameEvent::OnPlayerShiftEventArgs::UniqueId(),
                            fw::GameEventHandler::Bind<&LevelCameraEntity::OnPlayerShift>(this));
    // Cleared even when the event component is already gone, so the next OnShow subscribes afresh.
    subscribed = false;
    // A flight still running would move a shot of the pooled rig while it waits for the next level.
    tween::Tweens::Kill(LevelDollyCamera::kSlowDownTweenId);
    startCameraAwaitsCar = false;
    // The car belongs to the level that is going away; the next level's flow sets its own.
    targetCar = nullptr;
}

void LevelCameraEntity::LateUpdate() {
    if (!Available()) return;
    // The car arrived after this frame's entity update: bind now, before the brain takes the picture.
    TakeCarIntoStartCamera();
    // A shot counts as live by its priority alone, and one without a virtual camera never does, so
    // its rail is left untouched.
    const auto live = [](const LevelDollyCamera& shot) {
        const vcam::VirtualCamera* c = shot.virtualCamera.get();
        return c && c->priority() == VirtualCameraHighPriority;
    };
    if (live(followVirtualCamera)) followVirtualCamera.PathPositionChange(LevelCameraType::FollowCamera);
    if (live(boostVirtualCamera)) boostVirtualCamera.PathPositionChange(LevelCameraType::BoostCamera);
}

void LevelCameraEntity::OnPlayerShift(const void*, fw::GameEventArgs&) {
    if (SwitchFollowCamera) return;
    // The component of the previous shift may still be counting. With a second shift 0.4 s after
    // the first, the new one starts from 0 in OnComponentAttach instead of going on from 0.4.
    RemoveComponent(LevelCameraBoost::UniqueId());
    // Every shift restarts the shot, with a component from the reference pool.
    AddComponent(Utility::CommonUtility::CreateComponentFromReferencePool<LevelCameraBoost>());
}

// The strings are the keys of the template data, so a renamed member has to keep its string.
// Runtime state such as targetCar and the flags is not visited; OnShow and OnHide reset it.
void LevelCameraEntity::Visit(engine::FieldVisitor& v) {
    GameEntityLogic::Visit(v);
    v.Field("camera", camera);
    v.Field("cameraBrain", cameraBrain);
    v.Field("startVirtualCamera", startVirtualCamera);
    v.Field("startCamera321Noise", startCamera321Noise);
    v.Field("followVirtualCamera", followVirtualCamera);
    v.Field("boostVirtualCamera", boostVirtualCamera);
    v.Field("virtualCameraLowestSpeedInStartPos", virtualCameraLowestSpeedInStartPos);
    v.Field("virtualCameraHighestSpeedInEndPos", virtualCameraHighestSpeedInEndPos);
    v.Field("airSlowDownDollyCamera", airSlowDownDollyCamera);
    v.Field("airSlowDownDollyCameraCurve", airSlowDownDollyCameraCurve);
    v.Field("slowDownDollyCamera", slowDownDollyCamera);
    v.Field("slowDownDollyCameraCurve", slowDownDollyCameraCurve);
    v.Field("slopeDownDollyCamera", slopeDownDollyCamera);
    v.Field("slopeDownDollyCameraCurve", slopeDownDollyCameraCurve);
    v.Field("evaluationCamera", evaluationCamera);
    v.Field("allVirtualCameras", allVirtualCameras);
}

} // namespace Game::GameCamera
