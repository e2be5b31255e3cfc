#include "game/race/RaceSkipHandleSystem.h"

#include "game/car/CarEntity.h"
#include "game/car/effects/CarNO2FX.h"
#include "game/core/SystemEntry.h"
#include "game/level/LevelCarSystem.h"
#include "game/race/CarSkipRaceHandler.h"
#include "game/race/LevelMainSystem.h"
#include "game/race/RaceAccelerationCompleteHandleSystem.h"
#include "game/ui/UIUtility.h"
#include "game/ui/forms/HudForms.h"

namespace Game::Race {

void RaceSkipHandleSystem::OnEnable() {
    System::OnEnable();
    if (SystemEntry::ContainSystem(RaceAccelerationCompleteHandleSystem::UniqueId())) {
        // Still accelerating: the race is abandoned and the level reloaded from its start line.
        SystemEntry::RemoveSystem(RaceAccelerationCompleteHandleSystem::UniqueId());
        if (auto* flow = GameSystem::LevelMainSystem::Get()) flow->RestartCurrentLevel();
        UI::UIUtility::CloseForm(UI::BattleForm::UniqueId());
        UI::UIUtility::CloseForm(UI::BoostStageForm::UniqueId());
    } else if (const auto* cars = Level::LevelCarSystem::Get(); cars && cars->PlayerCar()) {
        // Coasting: brake the car to rest; the evaluation follows as usual.
        Car::CarEntity* car = cars->PlayerCar();
        car->RemoveComponent(Car::CarNO2FX::UniqueId());
        if (!car->ContainComponent(CarSkipRaceHandler::UniqueId()))
            car->AddComponent(new CarSkipRaceHandler());
    }
    RemoveSelf();
}

} // namespace Game::Race
