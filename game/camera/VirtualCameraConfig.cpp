#include "game/camera/VirtualCameraConfig.h"

#include "platform/engine/FieldVisitor.h"
#include "platform/vcam/VirtualCamera.h"

namespace Game::GameCamera {

// With a blend of 1 s, a hold of 0.5 s and steps of 0.5 s, three calls return false and bring the
// timer to 1.5; the fourth adds nothing, resets it and returns true.
bool VirtualCameraConfig::HoldOver(float& timer, float deltaTime) const {
    if (timer < blendTime + lastTime) {
        timer += deltaTime;
        return false;
    }
    timer = 0.0f;
    return true;
}

void VirtualCameraConfig::Visit(engine::FieldVisitor& v) {
    v.Field("virtualCamera", virtualCamera);
    v.Field("blendTime", blendTime, engine::FieldRange::AtLeast(0.0));
    v.Field("blendStyle", blendStyle);
    v.Field("lastTime", lastTime, engine::FieldRange::AtLeast(0.0));
}

} // namespace Game::GameCamera
