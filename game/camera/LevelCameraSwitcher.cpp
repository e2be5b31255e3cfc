/*
 * Picks the live camera purely by priority over a list copied from the rig on attach, and
 * remembers the chosen shot so that repeated requests cost nothing.
 */
#include "game/camera/LevelCameraSwitcher.h"

#include "game/camera/LevelCameraEntity.h"
#include "game/core/UniqueIdGenerator.h"
#include "platform/vcam/CameraBrain.h"
#include "platform/vcam/VirtualCamera.h"

namespace Game::GameCamera {

int LevelCameraSwitcher::UniqueId() { return UniqueIdGenerator::Of<LevelCameraSwitcher>(); }

void LevelCameraSwitcher::OnComponentAttach() {
    SpecificEntityComponentBase::OnComponentAttach();
    allVirtualCameras = specificOwner->allVirtualCameras;
    // With nothing remembered, the first request after an attach is carried out whichever shot it
    // names.
    currentActiveVCConfig = nullptr;
}

void LevelCameraSwitcher::OnComponentDetach() {
    SpecificEntityComponentBase::OnComponentDetach();
    allVirtualCameras.clear();
    currentActiveVCConfig = nullptr;
}

void LevelCameraSwitcher::SwitchToVirtualCameraConfig(const VirtualCameraConfig* config) {
    if (!config || config == currentActiveVCConfig) return;
    vcam::CameraBrain* brain = specificOwner ? specificOwner->cameraBrain.get() : nullptr;
    for (const auto& ref : allVirtualCameras) {
        vcam::VirtualCamera* c = ref.get();
        if (!c) continue;
        if (c == config->virtualCamera.get()) {
            c->SetPriority(LevelCameraEntity::VirtualCameraHighPriority);
            if (brain) brain->defaultBlend = {config->blendStyle, config->blendTime};
            // Recorded only when the shot's camera is found in the list, so a request that matched
            // no camera is not mistaken for the live shot and goes through the whole loop again
            // next time.
            currentActiveVCConfig = config;
        } else {
            c->SetPriority(LevelCameraEntity::VirtualCameraLowPriority);
        }
    }
}

} // namespace Game::GameCamera
