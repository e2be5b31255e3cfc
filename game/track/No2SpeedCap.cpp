/*
 * Looks up the player's power row only under variant logic A and with a player record; both early
 * exits return 1, which leaves a cap multiplied by it unchanged.
 */
#include "game/track/No2SpeedCap.h"

#include "game/car/setting/DerivedValues.h"
#include "game/data/GameDataSystem.h"
#include "game/data/table/PowerUpgradeTable.h"
#include "game/variant/GameVariantSystem.h"

namespace Game::Car {

float No2MaxSpeedMultiplier() {
    if (GameVariant::GameVariantSystem::CurrentLogic() != GameVariant::GameVariantLogic::A) return 1.0f;
    const auto* data = GameSystem::GameDataSystem::Get();
    if (!data) return 1.0f;
    return Setting::SlopeSpeedCapMultiplier(
        true, Table::PowerUpgradeTable::GetValueOrThrErr(data->PowerLevel()).NO2MaxSpeedMultiplier());
}

} // namespace Game::Car
