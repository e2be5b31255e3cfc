/*
 * Answers the car's questions about the player by looking up the game's systems on every call and
 * caching nothing, so an upgrade or level change shows in the next answer. Each lookup of the
 * player's record or settings has a fallback for a missing system. Reports pass straight on to
 * ReportEventSystem.
 */
#include "game/report/GameCarPlayerContext.h"

#include "game/data/GameDataSystem.h"
#include "game/data/PlayerSettingsSystem.h"
#include "game/data/table/BoostUpgradeTable.h"
#include "game/data/table/PowerUpgradeTable.h"
#include "game/report/ReportEventSystem.h"
#include "game/variant/GameVariantLogic.h"
#include "game/variant/GameVariantSystem.h"

#include <string>

namespace Game::Report {

using GameSystem::GameDataSystem;

bool GameCarPlayerContext::IsPlayerCar(const Car::CarEntity&) const { return true; }

int GameCarPlayerContext::CurrentLevel() const {
    const GameDataSystem* data = GameDataSystem::Get();
    return data ? data->PlayerCurrentLevel() : 1;
}

bool GameCarPlayerContext::IsFirstRace() const {
    const GameDataSystem* data = GameDataSystem::Get();
    return data && data->IsFirstRace();
}

bool GameCarPlayerContext::IsVariantLogicA() const {
    return GameVariant::GameVariantSystem::CurrentLogic() == GameVariant::GameVariantLogic::A;
}

// Falls back to 1, which leaves a product unchanged, while the two upgrade effects below fall back
// to 0. The row is looked up by the current power level, so that level must exist in the table.
float GameCarPlayerContext::PowerPointerSpeedMultiplier() const {
    const GameDataSystem* data = GameDataSystem::Get();
    return data ? Table::PowerUpgradeTable::GetValueOrThrErr(data->PowerLevel()).PointerSpeedMultiplier()
                : 1.0f;
}

float GameCarPlayerContext::PowerUpgradeEffect() const {
    const GameDataSystem* data = GameDataSystem::Get();
    return data ? Table::PowerUpgradeTable::GetValueOrThrErr(data->PowerLevel()).UpgradeEffect() : 0.0f;
}

float GameCarPlayerContext::BoostUpgradeEffect() const {
    const GameDataSystem* data = GameDataSystem::Get();
    return data ? Table::BoostUpgradeTable::GetValueOrThrErr(data->BoostLevel()).UpgradeEffect() : 0.0f;
}

// A missing reporting system drops the report quietly, but a present one still needs the player's
// record: EventWriter::StartWrite throws GameLogicException without it.
void GameCarPlayerContext::ReportShift(int level, Car::ShiftType shiftType) {
    if (ReportEventSystem* report = ReportEventSystem::Get())
        report->ReportPlayerShiftOperation(level, shiftType);
}

void GameCarPlayerContext::ReportNo2(std::string_view result, float fillFraction) {
    // The view is copied into a string because ReportNO2Operation takes a std::string reference.
    if (ReportEventSystem* report = ReportEventSystem::Get())
        report->ReportNO2Operation(std::string(result), fillFraction);
}

engine::Transform* GameCarPlayerContext::LevelCameraTransform() const {
    // Calling an empty std::function would throw std::bad_function_call, so an unset source is
    // tested first.
    return levelCameraSource ? levelCameraSource() : nullptr;
}

float GameCarPlayerContext::ShiftTimingOffsetSeconds() const {
    const auto* settings = GameSystem::PlayerSettingsSystem::Get();
    return settings ? settings->ShiftTimingOffsetSeconds() : 0.0f;
}

} // namespace Game::Report
