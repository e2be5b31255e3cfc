/*
 * Claims the single main camera slot on enable and then moves between two set-ups: native, with
 * the UI camera stacked as an overlay, and off-screen, where both are base cameras and the game
 * picture goes to a render target. OnEnable must fill the camera pointers before ApplyRenderSize,
 * which does nothing without a camera. OnDisable empties the stack, frees the target and gives the
 * slot back. Whether a target exists also tells Update which set-up is active.
 */
#include "game/camera/GameMainCamera.h"

#include "game/camera/UICamera.h"
#include "game/quality/QualitySystem.h"
#include "game/util/CommonUtility.h"
#include "platform/engine/Camera.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/RenderTexture.h"
#include "platform/engine/Screen.h"

#include <stdexcept>
#include <string>

namespace Game::GameCamera {

using Utility::CommonUtility;

void GameMainCamera::OnEnable() {
    // A second camera throws before it touches any shared state, so the first one stays
    // registered; enabling the holder again passes.
    if (current && current != this)
        throw std::logic_error("场景中只能存在一个主相机。冲突: " + current->gameObject()->name() + " and " +
                               gameObject()->name());
    current = this;
    camera = GetComponent<engine::Camera>();
    if (!camera) {
        current = nullptr;
        throw std::logic_error("主相机找不到camera " + gameObject()->name());
    }
    cameraData = camera;
    Quality::QualityCameras::mainCamera = this;
    screenWidth = engine::Screen::width();
    screenHeight = engine::Screen::height();
    const auto* quality = Quality::QualitySystem::Get();
    ApplyRenderSize(quality ? quality->GameCameraPreferRenderingSize() : Quality::RenderSize{});
}

void GameMainCamera::ApplyRenderSize(Quality::RenderSize size) {
    if (!camera) return;
    if (Quality::QualitySystem::IsNativeWidth(size.width)) {
        RestoreRenderSize();
        return;
    }
    // An overlay camera is drawn only through a base camera's stack. The stack is emptied below,
    // so the UI camera has to become a base camera to be drawn at all.
    if (UICamera* ui = UICamera::Current()) ui->CameraData()->renderType = engine::CameraRenderType::Base;
    cameraData->renderType = engine::CameraRenderType::Base;
    cameraData->cameraStack.clear();
    DestroyTarget();
    targetRenderTexture = std::make_shared<engine::RenderTexture>(size.width, size.height, 32);
    targetRenderTexture->name =
        "GameCameraTarget_" + std::to_string(size.width) + "x" + std::to_string(size.height);
    camera->targetTexture = targetRenderTexture;
    // The picture fills the whole target, replacing any narrower viewport that AdaptViewport set
    // for the screen.
    camera->rect = {0.0f, 0.0f, 1.0f, 1.0f};
}

void GameMainCamera::RestoreRenderSize() {
    if (!camera) return;
    UICamera* ui = UICamera::Current();
    if (ui) ui->CameraData()->renderType = engine::CameraRenderType::Overlay;
    cameraData->renderType = engine::CameraRenderType::Base;
    cameraData->cameraStack.clear();
    if (ui) cameraData->cameraStack.emplace_back(ui->Camera());
    camera->targetTexture = nullptr;
    DestroyTarget();
    UICamera::AdaptViewport(camera);
}

void GameMainCamera::DestroyTarget() {
    if (!targetRenderTexture) return;
    // Unhook the target before releasing it, so the camera does not keep a released texture; a
    // different texture set on the camera is left alone.
    if (camera && camera->targetTexture == targetRenderTexture) camera->targetTexture = nullptr;
    targetRenderTexture->Release();
    targetRenderTexture.reset();
}

void GameMainCamera::OnDisable() {
    // A camera that was refused in OnEnable must not tear down the stack and the registration of
    // the one that holds the slot.
    if (current != this) return;
    if (UICamera* ui = UICamera::Current()) ui->CameraData()->renderType = engine::CameraRenderType::Base;
    if (cameraData) cameraData->cameraStack.clear();
    DestroyTarget();
    current = nullptr;
    Quality::QualityCameras::mainCamera = nullptr;
}

void GameMainCamera::Update() {
    // A window that changed size: the native viewport follows at once (an off-screen size is
    // followed by the quality system, which recomputes it for the new shape).
    if (engine::Screen::width() == screenWidth && engine::Screen::height() == screenHeight) return;
    screenWidth = engine::Screen::width();
    screenHeight = engine::Screen::height();
    if (!targetRenderTexture) UICamera::AdaptViewport(camera);
}

} // namespace Game::GameCamera
