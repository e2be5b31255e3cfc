/*
 * Claims one camera as the UI camera and fits its viewport to the screen. Enabling takes the
 * static slot, publishes the camera to QualityCameras and runs FollowScreen; Update runs it again
 * when the screen's size has changed, and disabling gives the slot back.
 */
#include "game/camera/UICamera.h"

#include "game/quality/QualityCameras.h"
#include "game/quality/UICameraRenderFeature.h"
#include "game/util/CommonUtility.h"
#include "platform/engine/Camera.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Screen.h"
#include "platform/render/RenderPipelineAsset.h"

#include <algorithm>
#include <memory>

#include <stdexcept>
#include <string>

namespace Game::GameCamera {

using Utility::CommonUtility;

void UICamera::AdaptViewport(engine::Camera* c) {
    if (CommonUtility::IsWidthScreen())
        CommonUtility::CameraRectAdapte(c);
    else
        CommonUtility::RestoreCameraRect(c);
}

void UICamera::OnEnable() {
    // Checked before anything is written, so a second instance throws and leaves the first one
    // registered.
    if (current && current != this) throw std::logic_error("只允许存在一个UICamera");
    camera = GetComponent<engine::Camera>();
    if (!camera) throw std::logic_error("UICamera无法找到相机" + gameObject()->name());
    current = this;
    cameraData = camera;
    Quality::QualityCameras::uiCamera = camera;
    FollowScreen();
}

void UICamera::FollowScreen() {
    // Update compares against this stored size, so it must be taken on every run.
    screenWidth = engine::Screen::width();
    screenHeight = engine::Screen::height();
    AdaptViewport(camera);
    // The UI camera's renderer carries the blit of the main camera's off-screen picture; our
    // pipeline runs its features for every camera, and the feature itself acts only for this one.
    auto& pipeline = render::RenderPipelineAsset::active();
    const auto& features = pipeline.rendererFeatures();
    // FollowScreen runs again on each resize; without this search by type, every resize would add
    // another feature.
    const bool present = std::any_of(features.begin(), features.end(), [](const auto& f) {
        return dynamic_cast<const Quality::UICameraRenderFeature*>(f.get()) != nullptr;
    });
    if (!present) pipeline.AddRendererFeature(std::make_unique<Quality::UICameraRenderFeature>());
}

void UICamera::OnDisable() {
    // An instance that does not hold the slot must not clear the holder's registration.
    if (current != this) return;
    current = nullptr;
    Quality::QualityCameras::uiCamera = nullptr;
    CommonUtility::RestoreCameraRect(camera);
}

void UICamera::Update() {
    if (engine::Screen::width() == screenWidth && engine::Screen::height() == screenHeight) return;
    FollowScreen();
}

} // namespace Game::GameCamera
