/*
 * Enters the camera classes in the shared type registry, each under its own class name, so the
 * call has to run before a scene or template using one of those names is loaded.
 */
#include "game/camera/CameraTypes.h"

#include "game/camera/GameMainCamera.h"
#include "game/camera/LevelCameraEntity.h"
#include "game/camera/PanoramaCameraController.h"
#include "game/camera/UICamera.h"
#include "platform/asset/TypeRegistry.h"

namespace Game::GameCamera {

void RegisterAssetTypes() {
    asset::TypeRegistry::RegisterComponent<GameMainCamera>("GameMainCamera");
    asset::TypeRegistry::RegisterComponent<UICamera>("UICamera");
    asset::TypeRegistry::RegisterComponent<LevelCameraEntity>("LevelCameraEntity");
    asset::TypeRegistry::RegisterComponent<PanoramaCameraController>("PanoramaCameraController");
}

} // namespace Game::GameCamera
