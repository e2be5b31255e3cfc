/*
 * Runs one timed shot: attaching zeroes the timer and cuts to the boost camera, then HoldOver is
 * asked on each update whether the time is up.
 */
#include "game/camera/LevelCameraBoost.h"

#include "game/camera/LevelCameraEntity.h"
#include "game/core/UniqueIdGenerator.h"

namespace Game::GameCamera {

int LevelCameraBoost::UniqueId() { return UniqueIdGenerator::Of<LevelCameraBoost>(); }

void LevelCameraBoost::OnComponentAttach() {
    SpecificEntityComponentBase::OnComponentAttach();
    timer = 0.0f;
    // The rig must already have its LevelCameraSwitcher, or this throws.
    specificOwner->SwitchToVirtualCameraConfig(specificOwner->boostVirtualCamera);
}

void LevelCameraBoost::OnEntityUpdate(float elapseSeconds, float) {
    if (!specificOwner->boostVirtualCamera.HoldOver(timer, elapseSeconds)) return;
    specificOwner->SwitchToVirtualCameraConfig(specificOwner->followVirtualCamera);
    RemoveSelf();
}

} // namespace Game::GameCamera
