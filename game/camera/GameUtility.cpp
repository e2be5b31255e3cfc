/*
 * Gives the level camera rig two components newly made with new; the raw pointers go straight to
 * AddComponent and are not kept here.
 */
#include "game/camera/GameUtility.h"

#include "game/camera/LevelCameraEntity.h"
#include "game/camera/LevelCameraFocusUpdater.h"
#include "game/camera/LevelCameraSwitcher.h"

namespace Game::GameCamera {

void GameUtility::AddLevelCameraReadyComponents(LevelCameraEntity* cameraEntity) {
    if (!cameraEntity) return;
    cameraEntity->AddComponent(new LevelCameraFocusUpdater());
    cameraEntity->AddComponent(new LevelCameraSwitcher());
}

} // namespace Game::GameCamera
