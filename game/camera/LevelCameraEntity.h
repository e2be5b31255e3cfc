#pragma once

#include "game/camera/LevelDollyCamera.h"
#include "game/camera/VirtualCameraConfig.h"
#include "game/entity/GameEntityLogic.h"
#include "platform/engine/Ref.h"
#include "platform/math/AnimationCurve.h"

#include <memory>
#include <vector>

namespace engine {
class Camera;
class FieldVisitor;
} // namespace engine
namespace fw {
class GameEventArgs;
}
namespace vcam {
class CameraBrain;
class VirtualCamera;
struct NoiseSettings;
} // namespace vcam
namespace Game::Car {
class CarEntity;
}

namespace Game::GameCamera {

// The level's camera rig (template "Camera/LevelCamera", entity group "Camera"): one real camera
// with the brain, and the virtual cameras of the race's shots. Exactly one of them has the high
// priority at a time and the brain blends to it. The rig's components switch shots as the race
// goes (LevelCameraSwitcher, LevelCameraBoost, LevelCameraSlowDown, LevelEvaluationCamera) and keep
// the free cameras on the car's focus target (LevelCameraFocusUpdater).
//
// While shown it restarts the boost shot on every shift (until SwitchFollowCamera is set), and in
// the late update, after the car has moved, slides the live follow or boost shot along its rail.
//
// The rig's own transform stays where it was shown (the evaluation shot parks the car's rail and
// look-at point on it); what moves with the picture is `camera`'s transform, which the brain
// places: anything that must face the camera (the 3D pointer) turns to that one.
class LevelCameraEntity final : public Entity::GameEntityLogic {
public:
    static constexpr int VirtualCameraHighPriority = 100;
    static constexpr int VirtualCameraLowPriority = 0;

    // Set on the template.
    engine::Ref<engine::Camera> camera;
    engine::Ref<vcam::CameraBrain> cameraBrain;
    // The ready screen and the countdown.
    VirtualCameraConfig startVirtualCamera;
    // The acceleration stage, and the short shot after each shift.
    LevelDollyCamera followVirtualCamera;
    LevelDollyCamera boostVirtualCamera;
    // Speed values (3 x the car's speed in m/s) at or below which the follow and boost shots stand
    // on their rail's first waypoint, and at or above which on its last.
    float virtualCameraLowestSpeedInStartPos = 20.0f;
    float virtualCameraHighestSpeedInEndPos = 150.0f;
    // The deceleration stage's shots, one per level type, with the easing of their flight.
    LevelDollyCamera airSlowDownDollyCamera;
    math::AnimationCurve airSlowDownDollyCameraCurve;
    LevelDollyCamera slowDownDollyCamera;
    math::AnimationCurve slowDownDollyCameraCurve;
    LevelDollyCamera slopeDownDollyCamera;
    math::AnimationCurve slopeDownDollyCameraCurve;
    // The result shot.
    LevelDollyCamera evaluationCamera;
    // Every virtual camera of the rig.
    std::vector<engine::Ref<vcam::VirtualCamera>> allVirtualCameras;

    // The player's car; set by the level flow once the car and the rig are loaded.
    Car::CarEntity* targetCar = nullptr;
    // Set when the deceleration stage begins: from then on shifts no longer bring the boost shot.
    bool SwitchFollowCamera = false;

    // The countdown's shake profile for the start camera; null when the template has none.
    const std::shared_ptr<const vcam::NoiseSettings>& StartCamera321Noise() const {
        return startCamera321Noise;
    }
    // The countdown shake on the start camera (StartCamera321Noise) or none.
    void SetStartCameraShake(bool shaking);

    // Forwards to the rig's LevelCameraSwitcher; throws Game::GameLogicException ("相机" + name +
    // "不包含组件LevelCameraSwitcher") when the rig has none. Null or the live shot does nothing.
    void SwitchToVirtualCameraConfig(const VirtualCameraConfig* config);
    void SwitchToVirtualCameraConfig(const VirtualCameraConfig& config) {
        SwitchToVirtualCameraConfig(&config);
    }

    // Makes the start camera follow and look at `car` and gives it the high priority. Without a car
    // yet (the flow sets targetCar after the rig has loaded) the start camera takes the car as soon
    // as targetCar is set, before the frame's picture is taken.
    void ShowStartCamera(Car::CarEntity* car);

    // Fields: "camera", "cameraBrain", "startVirtualCamera", "startCamera321Noise" (an asset path to
    // a NoiseSettings), "followVirtualCamera", "boostVirtualCamera",
    // "virtualCameraLowestSpeedInStartPos", "virtualCameraHighestSpeedInEndPos", the three slow-down
    // shots with their "...Curve", "evaluationCamera", "allVirtualCameras".
    void Visit(engine::FieldVisitor& v) override;

    void OnInit(const fw::UserData& userData) override;
    // Every rig camera to the low priority, SwitchFollowCamera cleared, shifts listened to.
    void OnShow(const fw::UserData& userData) override;
    void OnHide(bool isShutdown, const fw::UserData& userData) override;
    void OnUpdate(float elapseSeconds, float realElapseSeconds) override;
    void LateUpdate() override;

private:
    void OnPlayerShift(const void* sender, fw::GameEventArgs& e);
    void BindOwners();

    void BindStartCamera(Car::CarEntity* car);
    void TakeCarIntoStartCamera();

    std::shared_ptr<const vcam::NoiseSettings> startCamera321Noise;
    bool subscribed = false;
    bool startCameraAwaitsCar = false;
};

} // namespace Game::GameCamera
