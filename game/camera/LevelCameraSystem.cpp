#include "game/camera/LevelCameraSystem.h"

#include "game/camera/LevelCameraEntity.h"
#include "game/camera/PanoramaCameraController.h"
#include "game/data/GameDataSystem.h"
#include "game/entity/EntityGroupName.h"
#include "game/entity/EntityUtility.h"

#include <stdexcept>

namespace Game::GameCamera {

task::Task<void> LevelCameraSystem::LoadAsync(bool isFirst) {
    LevelCameraSystem* self = this;
    Entity::GameEntityLogic* shown =
        co_await Entity::EntityUtility::ShowEntityAsync(kEntityAssetName, Entity::EntityGroupName::Camera);
    // The level may have been left while the rig loaded: then nobody will hide it but us.
    if (Get() != self) {
        Entity::EntityUtility::HideEntity(shown);
        co_return;
    }
    auto* rig = dynamic_cast<LevelCameraEntity*>(shown);
    if (!rig) {
        Entity::EntityUtility::HideEntity(shown);
        throw std::runtime_error(std::string(kEntityAssetName) +
                                 ": the template's logic is not a LevelCameraEntity");
    }
    cameraEntity = rig;
    GameSystem::GameDataSystem* data = GameSystem::GameDataSystem::Get();
    const bool neverPlayed = !data || data->GetHighestScore() == 0;
    if (!(isFirst && neverPlayed)) rig->ShowStartCamera(rig->targetCar);
}

task::Task<void> LevelCameraSystem::ShowPanoramaCamera() {
    if (PanoramaCameraController* flight = PanoramaCameraController::Current()) {
        co_await flight->PanoramaCameraPlayAsync();
        co_return;
    }
    // No flight in this level: the start camera takes the picture the flight would have handed it.
    if (cameraEntity) cameraEntity->ShowStartCamera(cameraEntity->targetCar);
}

void LevelCameraSystem::OnDisable() {
    SystemBase::OnDisable();
    if (cameraEntity) Entity::EntityUtility::HideEntity(cameraEntity);
    cameraEntity = nullptr;
}

} // namespace Game::GameCamera
