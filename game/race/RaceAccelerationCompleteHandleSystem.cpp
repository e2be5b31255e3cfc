/*
 * Polls the player car's Z on each update and makes the whole stage change within the single
 * update that first finds the car at the acceleration end.
 */
#include "game/race/RaceAccelerationCompleteHandleSystem.h"

#include "game/car/CarEntity.h"
#include "game/car/components/CarEngine.h"
#include "game/car/components/CarGearBox.h"
#include "game/car/components/CarPointerControl.h"
#include "game/level/LevelCarSystem.h"
#include "game/level/SceneManager.h"
#include "game/race/RaceDecelerationStageSystem.h"
#include "game/ui/UIUtility.h"
#include "game/ui/forms/HudForms.h"
#include "platform/engine/Transform.h"

namespace Game::Race {

void RaceAccelerationCompleteHandleSystem::OnUpdate(float elapseSeconds, float realElapseSeconds) {
    System::OnUpdate(elapseSeconds, realElapseSeconds);
    const Level::LevelCarSystem* cars = Level::LevelCarSystem::Get();
    Car::CarEntity* car = cars ? cars->PlayerCar() : nullptr;
    const Level::SceneManager* scene = Level::SceneManager::Current();
    if (!car || !scene) return;
    // A car exactly on the line counts as arrived, and one that jumps past it between two updates
    // is still caught.
    if (car->CachedTransform()->position().z < scene->AccelerationEndPositionZ()) return;

    UI::UIUtility::CloseForm(UI::BoostStageForm::UniqueId());
    car->RemoveComponent(Car::CarGearBox::UniqueId());
    car->RemoveComponent(Car::CarPointerControl::UniqueId());
    car->RemoveComponent(Car::CarEngine::UniqueId());
    // The driving components come off first, because the new stage's OnEnable adds the coasting
    // ones to the same car.
    SystemBase::Create<RaceDecelerationStageSystem>();
    RemoveSelf();
}

} // namespace Game::Race
