#pragma once

namespace Game::Level {

// Registers the track's component and setting type names (water areas, boats, the water tuning)
// with the asset type registry.
void RegisterTrackAssetTypes();

} // namespace Game::Level
