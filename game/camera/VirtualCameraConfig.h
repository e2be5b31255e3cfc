#pragma once

#include "platform/engine/Ref.h"
#include "platform/vcam/BlendDefinition.h"

namespace engine {
class FieldVisitor;
}
namespace vcam {
class VirtualCamera;
}

namespace Game::GameCamera {

// One shot of the level camera rig: the virtual camera it makes live and how the brain blends to
// it. Set on the rig template.
struct VirtualCameraConfig {
    VirtualCameraConfig() = default;
    VirtualCameraConfig(const VirtualCameraConfig&) = default;
    VirtualCameraConfig& operator=(const VirtualCameraConfig&) = default;
    virtual ~VirtualCameraConfig() = default;

    engine::Ref<vcam::VirtualCamera> virtualCamera;
    // Seconds of the blend into this shot.
    float blendTime = 1.0f;
    vcam::BlendDefinition::Style blendStyle = vcam::BlendDefinition::Style::EaseInOut;
    // Seconds the shot is held after its blend (boost and evaluation shots); the length of the path
    // motion (slow-down shots).
    float lastTime = 0.0f;

    // For the shots that are held and then left (boost, evaluation): adds `deltaTime` to `timer`
    // while it is short of the blend plus the hold; once it has reached them, puts `timer` back to
    // 0 and returns true (the frame after the one that reached it, as the shot's timer counts).
    bool HoldOver(float& timer, float deltaTime) const;

    // "virtualCamera", "blendTime", "blendStyle", "lastTime".
    virtual void Visit(engine::FieldVisitor& v);
};

} // namespace Game::GameCamera
