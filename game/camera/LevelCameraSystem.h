#pragma once

#include "game/core/System.h"
#include "platform/task/Task.h"

namespace Game::GameCamera {

class LevelCameraEntity;

// Holds the level's camera rig for one level: created by the level flow on every load and restart,
// removed with the level's other systems, which hides the rig.
class LevelCameraSystem final : public System<LevelCameraSystem> {
public:
    // The entity template of the rig and its group.
    static constexpr const char* kEntityAssetName = "Camera/LevelCamera";

    LevelCameraEntity* CameraEntity() const { return cameraEntity; }
    // The registered system's rig, or null when there is no system or no rig yet.
    static LevelCameraEntity* CurrentCameraEntity() {
        const LevelCameraSystem* cameras = Get();
        return cameras ? cameras->CameraEntity() : nullptr;
    }

    // Shows the rig and waits for it. Then, unless this is the first visit of a level never played
    // (`isFirst` and a highest score of 0: the panorama flight hands over to the start camera
    // itself), the start camera takes the picture, following and looking at the player's car once
    // the flow has set it. Ends with the entity manager's error when the rig cannot be shown, and
    // with std::runtime_error when the template's logic is not a LevelCameraEntity.
    task::Task<void> LoadAsync(bool isFirst);
    // The level's panorama flight (PanoramaCameraController::Current()); ends when it is over, with
    // the start camera live. A level without a flight hands over to the start camera at once.
    task::Task<void> ShowPanoramaCamera();

    // Hides the rig and forgets it.
    void OnDisable() override;

private:
    friend class Game::SystemBase;
    LevelCameraSystem() = default;

    LevelCameraEntity* cameraEntity = nullptr;
};

} // namespace Game::GameCamera
