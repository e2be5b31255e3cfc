#pragma once

#include "game/quality/QualityCameras.h"
#include "platform/engine/Behaviour.h"

#include <memory>

namespace engine {
class Camera;
class RenderTexture;
} // namespace engine

namespace Game::GameCamera {

// The scene's one game camera. It renders straight to the screen with the UI camera stacked on
// top (native), or into an off-screen target of the size the quality system prefers, which the UI
// camera's blit pass copies to the screen before the forms. Its viewport keeps to the screen's
// 9:16 column, also when the window changes size.
class GameMainCamera final : public engine::Behaviour, public Quality::IGameMainCamera {
public:
    GameMainCamera() = default;
    // A copy (a cloned template) starts unbound: it finds its camera when it is enabled.
    GameMainCamera(const GameMainCamera& other) : engine::Behaviour(other) {}

    static GameMainCamera* Current() { return current; }
    engine::Camera* Camera() const { return camera; }
    // The pipeline's per-camera data of the camera (type base or overlay, the camera stack): ours
    // live on the camera itself.
    engine::Camera* CameraData() const { return cameraData; }
    engine::RenderTexture* TargetRenderTexture() const override { return targetRenderTexture.get(); }

    // A width within 1 of 1080, at or above the native width, or no size at all renders natively.
    void ApplyRenderSize(Quality::RenderSize renderSize) override;
    void RestoreRenderSize();

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void DestroyTarget();

    static inline GameMainCamera* current = nullptr;
    engine::Camera* camera = nullptr;
    engine::Camera* cameraData = nullptr;
    std::shared_ptr<engine::RenderTexture> targetRenderTexture;
    int screenWidth = 0;
    int screenHeight = 0;
};

} // namespace Game::GameCamera
