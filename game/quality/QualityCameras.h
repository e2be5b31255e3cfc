#pragma once

#include "game/quality/RenderSize.h"

namespace engine {
class Camera;
class RenderTexture;
} // namespace engine

namespace Game::Quality {

// The game camera as the quality settings see it: the main camera (Game::GameCamera::GameMainCamera)
// implements it. The camera folder builds on this one, so the quality system and the blit pass
// reach the main camera through this interface instead of naming its class.
class IGameMainCamera {
public:
    virtual ~IGameMainCamera() = default;
    // Draw the 3D scene at `size` (off-screen), or natively when the size is the native one.
    virtual void ApplyRenderSize(RenderSize size) = 0;
    // The off-screen target while a reduced size is applied, else null.
    virtual engine::RenderTexture* TargetRenderTexture() const = 0;
};

// The cameras that are current right now; the camera classes set and clear them when they are
// enabled and disabled. Main thread only.
struct QualityCameras {
    static inline IGameMainCamera* mainCamera = nullptr;
    static inline const engine::Camera* uiCamera = nullptr;
};

} // namespace Game::Quality
