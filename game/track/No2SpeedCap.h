#pragma once

namespace Game::Car {

// Factor on the NO2 speed caps on the slope and in the water: the Power row's NO2MaxSpeedMultiplier
// for the player's power level under variant logic A, else 1 (also when there is no player record,
// in tools). A missing row throws the table's error, which stops the attach that asked.
float No2MaxSpeedMultiplier();

} // namespace Game::Car
