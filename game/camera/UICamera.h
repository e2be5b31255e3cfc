#pragma once

#include "platform/engine/Behaviour.h"

namespace engine {
class Camera;
}

namespace Game::GameCamera {

// The one camera that draws the forms. Its viewport keeps to the screen's 9:16 column, also when
// the window changes size.
class UICamera final : public engine::Behaviour {
public:
    UICamera() = default;
    // A copy (a cloned template) starts unbound: it finds its camera when it is enabled.
    UICamera(const UICamera& other) : engine::Behaviour(other) {}

    static UICamera* Current() { return current; }
    engine::Camera* Camera() const { return camera; }
    engine::Camera* CameraData() const { return cameraData; }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    // The 9:16 column on a wide screen, the whole screen otherwise (also after a wide screen became
    // a narrow one).
    static void AdaptViewport(engine::Camera* camera);

private:
    // Takes the screen's size: the viewport, and the blit feature on the pipeline.
    void FollowScreen();

    static inline UICamera* current = nullptr;
    engine::Camera* camera = nullptr;
    engine::Camera* cameraData = nullptr;
    int screenWidth = 0;
    int screenHeight = 0;
};

} // namespace Game::GameCamera
