/*
 * Works in two steps: attaching cuts to the evaluation shot and moves the car's evaluation rail
 * onto the rig, then updates wait for the shot's hold to run out, repoint the camera and end the
 * component. The timer is the only state carried between the steps.
 */
#include "game/camera/LevelEvaluationCamera.h"

#include "game/camera/LevelCameraEntity.h"
#include "game/car/CarEntity.h"
#include "game/core/UniqueIdGenerator.h"
#include "platform/engine/Transform.h"
#include "platform/vcam/SmoothPath.h"
#include "platform/vcam/TrackedDolly.h"
#include "platform/vcam/VirtualCamera.h"

namespace Game::GameCamera {

int LevelEvaluationCamera::UniqueId() { return UniqueIdGenerator::Of<LevelEvaluationCamera>(); }

void LevelEvaluationCamera::OnComponentAttach() {
    SpecificEntityComponentBase::OnComponentAttach();
    timer = 0.0f;
    LevelCameraEntity& rig = *specificOwner;
    LevelDollyCamera& shot = rig.evaluationCamera;
    // Switched before the car and camera are checked, so the cut is requested even when there is
    // nothing to look at.
    rig.SwitchToVirtualCameraConfig(shot);
    Car::CarEntity* car = rig.targetCar;
    vcam::VirtualCamera* camera = shot.virtualCamera.get();
    if (!car || !camera) return;
    camera->lookAt = car->CachedTransform();
    vcam::SmoothPath* path = car->EvaluationCameraPath();
    if (vcam::TrackedDolly* body = shot.TrackedDolly()) body->path = path;
    // The rail stays where the car is now instead of riding on with it.
    if (path) path->transform()->SetParent(rig.CachedTransform(), true);
}

void LevelEvaluationCamera::OnEntityUpdate(float elapseSeconds, float) {
    LevelCameraEntity& rig = *specificOwner;
    const LevelDollyCamera& shot = rig.evaluationCamera;
    if (!shot.HoldOver(timer, elapseSeconds)) return;
    if (Car::CarEntity* car = rig.targetCar) {
        if (engine::Transform* point = car->LookAtPoint()) {
            // Under the rig the point is no longer carried along by the car, so the camera's aim
            // stays put.
            point->SetParent(rig.CachedTransform(), true);
            if (vcam::VirtualCamera* camera = shot.virtualCamera.get()) camera->lookAt = point;
        }
    }
    // Reached with or without a car, so the component ends after the hold in either case.
    RemoveSelf();
}

} // namespace Game::GameCamera
