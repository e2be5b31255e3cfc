/*
 * Polls the target car's focus target every update and rewrites the rig's cameras only when it
 * differs from the remembered one, so an unchanged target costs a few pointer checks.
 */
#include "game/camera/LevelCameraFocusUpdater.h"

#include "game/camera/LevelCameraEntity.h"
#include "game/car/CarEntity.h"
#include "game/car/components/CarStageComponents.h"
#include "game/core/UniqueIdGenerator.h"
#include "platform/engine/Transform.h"
#include "platform/vcam/VirtualCamera.h"

namespace Game::GameCamera {

int LevelCameraFocusUpdater::UniqueId() { return UniqueIdGenerator::Of<LevelCameraFocusUpdater>(); }

void LevelCameraFocusUpdater::OnComponentDetach() {
    SpecificEntityComponentBase::OnComponentDetach();
    // Forgetting the target lets the first update after a new attach write the cameras again, even
    // when the target is the same.
    currentTargetTransform = nullptr;
}

void LevelCameraFocusUpdater::OnEntityUpdate(float, float) {
    const Car::CarEntity* car = specificOwner->targetCar;
    if (!car) return;
    const auto* updater =
        car->GetComponent<Car::CarFocusTargetUpdater>(Car::CarFocusTargetUpdater::UniqueId());
    engine::Transform* target = updater ? updater->Target() : nullptr;
    // A missing target leaves the cameras on the last one instead of clearing them.
    if (!target || target == currentTargetTransform.get()) return;
    currentTargetTransform = target;
    for (const auto& ref : specificOwner->allVirtualCameras) {
        vcam::VirtualCamera* c = ref.get();
        if (!c || c->trackedDolly()) continue;
        c->follow = target;
        c->lookAt = target;
    }
}

} // namespace Game::GameCamera
