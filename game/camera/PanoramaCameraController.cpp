/*
 * Plays a level's introductory flight as a coroutine. Scene callbacks register one controller as
 * the current one, which LevelCameraSystem looks up and awaits. The start of the flight collects
 * each camera's dolly body and switch mark; after that every frame turns elapsed time into a
 * fraction t, and ApplyFlight derives all positions and the live camera from t alone. At the end
 * the flight cameras drop to low priority and the rig's start camera is shown.
 */
#include "game/camera/PanoramaCameraController.h"

#include "game/camera/LevelCameraEntity.h"
#include "game/camera/LevelCameraSystem.h"
#include "platform/engine/FieldVisitor.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/math/Mathf.h"
#include "platform/task/NextFrameAwaiter.h"
#include "platform/vcam/DollyCart.h"
#include "platform/vcam/SmoothPath.h"
#include "platform/vcam/TrackedDolly.h"
#include "platform/vcam/VirtualCamera.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace Game::GameCamera {

namespace {
// Flight cameras use the rig's own two priority values, so both groups compete on one scale.
constexpr int kHigh = LevelCameraEntity::VirtualCameraHighPriority;
constexpr int kLow = LevelCameraEntity::VirtualCameraLowPriority;
} // namespace

// Copies the editor values only: the lists filled by a flight start empty in the copy, and the
// registration as current stays with the original.
PanoramaCameraController::PanoramaCameraController(const PanoramaCameraController& other)
    : Level::SceneElement(other), panoramaVirtualCameras(other.panoramaVirtualCameras),
      virtualCameraSmoothPath(other.virtualCameraSmoothPath),
      panoramaCameraLookAtPointDollyCart(other.panoramaCameraLookAtPointDollyCart),
      panoramaVirtualCameraMoveAnimationCurve(other.panoramaVirtualCameraMoveAnimationCurve),
      panoramaCameraTargetMoveAnimationCurve(other.panoramaCameraTargetMoveAnimationCurve),
      panoramaVirtualCameraMoveTime(other.panoramaVirtualCameraMoveTime) {}

PanoramaCameraController::~PanoramaCameraController() {
    // The comparison keeps a controller that goes away late from clearing the registration of
    // another one that has since taken its place.
    if (current == this) current = nullptr;
}

void PanoramaCameraController::OnSceneLoadComplete() { current = this; }

void PanoramaCameraController::OnSceneUnLoad() {
    if (current == this) current = nullptr;
}

void PanoramaCameraController::OnDestroy() {
    if (current == this) current = nullptr;
}

task::Task<void> PanoramaCameraController::PanoramaCameraPlayAsync() {
    // Tells the coroutine after each wait whether the controller still exists; touching a member
    // without that check could reach a destroyed object.
    engine::Ref<PanoramaCameraController> self(this);
    if (vcam::DollyCart* cart = panoramaCameraLookAtPointDollyCart.get()) {
        // The cart must not advance by itself, since ApplyFlight sets its position each frame, and
        // the curve's values are fractions of its path.
        cart->speed = 0.0f;
        cart->positionUnits = vcam::PositionUnits::Normalized;
    }
    float timer = 0.0f;
    // A second flight measures its stretches afresh instead of appending to the first one's.
    panoramaVirtualCameraTrackedDollies.clear();
    panoramaVirtualCameraSwitchPathPositions.clear();
    for (std::size_t i = 0; i < panoramaVirtualCameras.size(); ++i) {
        vcam::VirtualCamera* camera = panoramaVirtualCameras[i].get();
        if (!camera)
            throw std::runtime_error(gameObject()->name() + ": 全景相机 " + std::to_string(i) + " 不存在");
        // The first camera is live from the start; ApplyFlight chooses afresh on every frame.
        camera->SetPriority(i == 0 ? kHigh : kLow);
        vcam::TrackedDolly* body = camera->trackedDolly();
        if (!body)
            throw std::runtime_error("全景相机 " + camera->gameObject()->name() +
                                     " 的Body不是TrackedDolly (its body is not a tracked dolly)");
        body->positionUnits = vcam::PositionUnits::Distance;
        // Automatic dollying would compete with the position the flight writes.
        body->autoDolly.enabled = false;
        panoramaVirtualCameraTrackedDollies.emplace_back(body);
        // Has to be read before the first ApplyFlight, which overwrites the path position of every
        // body with the flight's distance.
        panoramaVirtualCameraSwitchPathPositions.push_back(body->pathPosition);
        if (vcam::DollyCart* cart = panoramaCameraLookAtPointDollyCart.get())
            camera->lookAt = cart->transform();
    }
    for (;;) {
        timer += engine::Time::deltaTime();
        // With a move time of 10, a timer of 2.5 gives t = 0.25. A move time of 0 skips the
        // division and goes straight to 1. Clamping makes the last frame land exactly on 1, so the
        // end of both curves is applied before the loop breaks.
        const float t = panoramaVirtualCameraMoveTime > 0.0f
                            ? math::Mathf::Clamp01(timer / panoramaVirtualCameraMoveTime)
                            : 1.0f;
        ApplyFlight(t);
        if (t >= 1.0f) break;
        co_await task::NextFrame();
        // The level went away under the flight: nothing is left to hand over.
        if (!self.get()) co_return;
    }
    // Lowered before the hand-over, so no flight camera is left at the same high priority as the
    // rig's start camera.
    for (const auto& ref : panoramaVirtualCameras)
        if (vcam::VirtualCamera* c = ref.get()) c->SetPriority(kLow);
    if (LevelCameraSystem* cameras = LevelCameraSystem::Get())
        if (LevelCameraEntity* rig = cameras->CameraEntity()) rig->ShowStartCamera(rig->targetCar);
}

void PanoramaCameraController::ApplyFlight(float t) {
    if (vcam::DollyCart* cart = panoramaCameraLookAtPointDollyCart.get())
        cart->SetCartPosition(panoramaCameraTargetMoveAnimationCurve.Evaluate(t));
    const vcam::SmoothPath* path = virtualCameraSmoothPath.get();
    // On a path of length 200, a curve value of 0.3 puts every body at distance 60. Without a path
    // the distance is 0.
    const float p = panoramaVirtualCameraMoveAnimationCurve.Evaluate(t) * (path ? path->PathLength() : 0.0f);
    for (const auto& ref : panoramaVirtualCameraTrackedDollies)
        if (vcam::TrackedDolly* body = ref.get()) body->pathPosition = p;
    // All are lowered first, so at most one camera is high after the search below.
    for (const auto& ref : panoramaVirtualCameras)
        if (vcam::VirtualCamera* c = ref.get()) c->SetPriority(kLow);
    const std::size_t n =
        std::min(panoramaVirtualCameras.size(), panoramaVirtualCameraSwitchPathPositions.size());
    for (std::size_t i = 0; i < n; ++i) {
        // With marks 40, 90 and 150, a distance of 60 picks the second camera, and so does exactly
        // 90. The first match wins, so marks need to rise along the list: a camera whose mark is
        // no higher than an earlier one's never gets a turn.
        if (panoramaVirtualCameraSwitchPathPositions[i] >= p) {
            if (vcam::VirtualCamera* c = panoramaVirtualCameras[i].get()) c->SetPriority(kHigh);
            break;
        }
    }
}

// Leaves out the bodies and switch marks, which are rebuilt at the start of a flight.
void PanoramaCameraController::Visit(engine::FieldVisitor& v) {
    SceneElement::Visit(v);
    v.Field("panoramaVirtualCameras", panoramaVirtualCameras);
    v.Field("virtualCameraSmoothPath", virtualCameraSmoothPath);
    v.Field("panoramaCameraLookAtPointDollyCart", panoramaCameraLookAtPointDollyCart);
    v.Field("panoramaVirtualCameraMoveAnimationCurve", panoramaVirtualCameraMoveAnimationCurve);
    v.Field("panoramaCameraTargetMoveAnimationCurve", panoramaCameraTargetMoveAnimationCurve);
    v.Field("panoramaVirtualCameraMoveTime", panoramaVirtualCameraMoveTime, engine::FieldRange::AtLeast(0.0));
}

} // namespace Game::GameCamera
