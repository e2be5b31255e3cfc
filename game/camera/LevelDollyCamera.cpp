/*
 * Places a tracked-dolly camera on one of the car's rails in two ways. PathPositionChange
 * recomputes the position from the car's present speed on each call, while SlowDownCameraMove is
 * called once and leaves a tween to drive the position afterwards. Both go through TrackedDolly()
 * first and count positions in waypoints, so 1.5 lies halfway between the second and third
 * waypoint.
 */
#include "game/camera/LevelDollyCamera.h"

#include "game/camera/LevelCameraEntity.h"
#include "game/car/CarEntity.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/physics/Rigidbody.h"
#include "platform/tween/Tween.h"
#include "platform/vcam/SmoothPath.h"
#include "platform/vcam/TrackedDolly.h"
#include "platform/vcam/VirtualCamera.h"

namespace Game::GameCamera {

vcam::TrackedDolly* LevelDollyCamera::TrackedDolly() {
    vcam::VirtualCamera* c = virtualCamera.get();
    // Looked up again on each call, so a changed camera or body is picked up and a stale reference
    // is not kept.
    trackedDolly = c ? c->trackedDolly() : nullptr;
    return trackedDolly.get();
}

// With lowest 30, highest 90 and count 4, a value of 60 gives 30 / 60 * 4 = 2, the third of five
// waypoints. A negative count is treated as 0.
float LevelDollyCamera::WayPointForSpeed(float s, float lowest, float highest, int count) {
    const float last = static_cast<float>(count > 0 ? count : 0);
    if (s < lowest) return 0.0f;
    if (s > highest) return last;
    if (!(highest > lowest)) return last; // lowest == highest == s: the step is at the threshold
    return (s - lowest) / (highest - lowest) * last;
}

void LevelDollyCamera::PathPositionChange(LevelCameraType levelCameraType) {
    vcam::TrackedDolly* body = TrackedDolly();
    Car::CarEntity* car = owner ? owner->targetCar : nullptr;
    if (!body || !car) return;
    vcam::SmoothPath* path =
        levelCameraType == LevelCameraType::BoostCamera ? car->BoostCameraPath() : car->FollowCameraPath();
    if (!path) return;
    wayPointsCount = path->waypointCount() - 1;
    body->path = path;
    body->positionUnits = vcam::PositionUnits::PathUnits;
    virtualCamera->lookAt = car->CachedTransform();
    const physics::Rigidbody* rigidbody = car->Rigidbody();
    // The thresholds are compared with three times the speed: a velocity of magnitude 20 enters as
    // 60. A car without a rigidbody counts as standing still.
    const float s = 3.0f * (rigidbody ? rigidbody->velocity().magnitude() : 0.0f);
    currentWayPoint = WayPointForSpeed(s, owner->virtualCameraLowestSpeedInStartPos,
                                       owner->virtualCameraHighestSpeedInEndPos, wayPointsCount);
    body->pathPosition = currentWayPoint;
}

void LevelDollyCamera::SlowDownCameraMove(LevelDollyCamera& shot, vcam::SmoothPath* smoothPath) {
    vcam::TrackedDolly* body = shot.TrackedDolly();
    if (!body) return;
    body->path = smoothPath;
    body->positionUnits = vcam::PositionUnits::PathUnits;
    LevelCameraEntity* rig = shot.owner;
    if (rig && rig->targetCar) shot.virtualCamera->lookAt = rig->targetCar->CachedTransform();
    shot.wayPointsCount = smoothPath ? smoothPath->waypointCount() - 1 : 0;
    const float n = static_cast<float>(shot.wayPointsCount > 0 ? shot.wayPointsCount : 0);
    // The curve is chosen by the shot's address, so the rig's own member has to be passed: a copy
    // would match none of the three and keep the curve it already had.
    if (rig) {
        if (&shot == &rig->slopeDownDollyCamera)
            shot.animationCurve = rig->slopeDownDollyCameraCurve;
        else if (&shot == &rig->slowDownDollyCamera)
            shot.animationCurve = rig->slowDownDollyCameraCurve;
        else if (&shot == &rig->airSlowDownDollyCamera)
            shot.animationCurve = rig->airSlowDownDollyCameraCurve;
    }
    // The id is shared by all slow-down shots, so at most one such flight runs; the old one has to
    // stop before the new start position is written.
    tween::Tweens::Kill(kSlowDownTweenId);
    shot.currentWayPoint = n;
    body->pathPosition = n;
    // The tween can outlive the body, so the callback holds a reference and checks it on each step
    // instead of keeping the raw pointer.
    engine::Ref<vcam::TrackedDolly> target(body);
    tween::Tween motion = tween::Tweens::Virtual(n, 0.0f, shot.lastTime, [target](float position) {
        if (vcam::TrackedDolly* b = target.get()) b->pathPosition = position;
    });
    if (shot.animationCurve.length() > 0) motion.SetEase(shot.animationCurve);
    motion.SetUpdate(tween::UpdateType::Late).SetId(kSlowDownTweenId).SetTarget(body);
}

} // namespace Game::GameCamera
