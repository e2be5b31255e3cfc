#pragma once

#include "game/camera/LevelCameraType.h"
#include "game/camera/VirtualCameraConfig.h"
#include "platform/engine/Ref.h"
#include "platform/math/AnimationCurve.h"

namespace vcam {
class SmoothPath;
class TrackedDolly;
} // namespace vcam

namespace Game::GameCamera {

class LevelCameraEntity;

// A rig shot whose virtual camera rides one of the car's rails on its tracked-dolly body: the
// follow and boost shots slide along their rail with the car's speed, the slow-down shots fly
// along theirs from the last waypoint back to the first.
struct LevelDollyCamera final : VirtualCameraConfig {
    // Path position last applied (waypoint index, fractional).
    float currentWayPoint = 0.0f;
    // The virtual camera's tracked-dolly body, looked up on use.
    engine::Ref<vcam::TrackedDolly> trackedDolly;
    // Waypoints of the current rail minus 1.
    int wayPointsCount = 0;
    // Easing of the slow-down motion last started.
    math::AnimationCurve animationCurve;
    // The rig this shot belongs to; set by the rig when it is created (not saved).
    LevelCameraEntity* owner = nullptr;

    // The tween id of the slow-down motion: a new motion stops the one before it.
    static constexpr const char* kSlowDownTweenId = "SlowDown";

    // Follow and boost shots, once per frame while live: ride the car's follow (or boost) rail,
    // look at the car, and stand on the rail where the car's speed puts it. Nothing without a car,
    // a body or a rail.
    void PathPositionChange(LevelCameraType levelCameraType);
    // The slow-down flight of `levelDollyCamera` along `smoothPath`: from its last waypoint back to
    // its first over `lastTime` seconds, eased by the rig's curve for that shot, in the late update.
    static void SlowDownCameraMove(LevelDollyCamera& levelDollyCamera, vcam::SmoothPath* smoothPath);

    // Where on a rail of `wayPointsCount` + 1 waypoints the shot stands at speed value `s`: 0 at or
    // below `lowest`, the last waypoint above `highest`, linear between. Thresholds that leave no
    // room between them (highest <= lowest) make a step at `lowest` instead of dividing by zero.
    static float WayPointForSpeed(float s, float lowest, float highest, int wayPointsCount);

    // The body on the virtual camera's object (refreshed into `trackedDolly`), or null.
    vcam::TrackedDolly* TrackedDolly();
};

} // namespace Game::GameCamera
