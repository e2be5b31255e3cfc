#pragma once

namespace Game::GameCamera {

class LevelCameraEntity;

// The camera rig's share of the stage component sets (the car's are Game::Car::GameUtility; the
// rig's components live here, above the car).
class GameUtility {
public:
    // When the level is ready: LevelCameraFocusUpdater, then LevelCameraSwitcher. Null does nothing.
    static void AddLevelCameraReadyComponents(LevelCameraEntity* cameraEntity);
};

} // namespace Game::GameCamera
