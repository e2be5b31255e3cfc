#pragma once

#include "game/level/SceneElement.h"
#include "platform/engine/Ref.h"
#include "platform/math/AnimationCurve.h"
#include "platform/task/Task.h"

#include <vector>

namespace vcam {
class DollyCart;
class SmoothPath;
class TrackedDolly;
class VirtualCamera;
} // namespace vcam

namespace Game::GameCamera {

// A level's panorama flight, placed in the level scene: on the first visit of a level its cameras
// fly along one path through the level, all looking at a point that travels along its own path,
// before the rig's start camera takes over. Each flight camera stands on the flight path through
// its tracked-dolly body; the body's path position as set in the scene marks where that camera's
// stretch ends: the first camera whose mark is at or beyond the flight's current distance is live.
class PanoramaCameraController final : public Level::SceneElement {
public:
    PanoramaCameraController() = default;
    PanoramaCameraController(const PanoramaCameraController& other);
    ~PanoramaCameraController() override;

    // The loaded level's flight, or null.
    static PanoramaCameraController* Current() { return current; }

    // The cameras of the flight, in order.
    std::vector<engine::Ref<vcam::VirtualCamera>> panoramaVirtualCameras;
    // Filled when the flight starts: each camera's body, and its path position as set in the scene
    // (distance along the path), the end of its stretch.
    std::vector<engine::Ref<vcam::TrackedDolly>> panoramaVirtualCameraTrackedDollies;
    std::vector<float> panoramaVirtualCameraSwitchPathPositions;
    // The flight path; its length scales the camera curve.
    engine::Ref<vcam::SmoothPath> virtualCameraSmoothPath;
    // The point every flight camera looks at.
    engine::Ref<vcam::DollyCart> panoramaCameraLookAtPointDollyCart;
    // Fraction of the path length the cameras have covered at normalised time t (0..1).
    math::AnimationCurve panoramaVirtualCameraMoveAnimationCurve;
    // Normalised position of the look-at point on its path at normalised time t (0..1).
    math::AnimationCurve panoramaCameraTargetMoveAnimationCurve;
    // Seconds of the whole flight (scaled time); 0 ends it on its first frame.
    float panoramaVirtualCameraMoveTime = 10.0f;

    // Flies once; ends on the first frame whose accumulated time reaches the move time, with every
    // flight camera at the low priority and the rig's start camera live. Throws std::runtime_error
    // naming a flight camera whose body is not a tracked dolly.
    task::Task<void> PanoramaCameraPlayAsync();

    void OnSceneLoadComplete() override;
    void OnSceneUnLoad() override;
    void OnDestroy() override;

    // Fields: the editor values above ("panoramaVirtualCameras", "virtualCameraSmoothPath",
    // "panoramaCameraLookAtPointDollyCart", the two curves, "panoramaVirtualCameraMoveTime").
    void Visit(engine::FieldVisitor& v) override;

private:
    // One frame of the flight at normalised time t.
    void ApplyFlight(float t);

    static inline PanoramaCameraController* current = nullptr;
};

} // namespace Game::GameCamera
