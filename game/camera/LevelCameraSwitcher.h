#pragma once

#include "game/entity/SpecificEntityComponentBase.h"
#include "platform/engine/Ref.h"

#include <vector>

namespace vcam {
class VirtualCamera;
}

namespace Game::GameCamera {

class LevelCameraEntity;
struct VirtualCameraConfig;

// Makes one shot of the rig live: its virtual camera gets the high priority, every other rig camera
// the low one, and the brain's default blend becomes the shot's. Added when the level is ready.
class LevelCameraSwitcher final : public Entity::SpecificEntityComponentBase<LevelCameraEntity> {
public:
    static int UniqueId();
    int ID() const override { return UniqueId(); }

    // Null, or the shot already live, changes nothing (not even the blend).
    void SwitchToVirtualCameraConfig(const VirtualCameraConfig* config);
    const VirtualCameraConfig* CurrentActiveVcConfig() const { return currentActiveVCConfig; }

    // Takes its own copy of the rig's camera list.
    void OnComponentAttach() override;
    void OnComponentDetach() override;

private:
    const VirtualCameraConfig* currentActiveVCConfig = nullptr;
    std::vector<engine::Ref<vcam::VirtualCamera>> allVirtualCameras;
};

} // namespace Game::GameCamera
