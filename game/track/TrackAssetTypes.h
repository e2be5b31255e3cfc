#pragma once

namespace Game::Level {

// Registers the track's component and setting type names (water areas, boats, the water tuning,
// slopes, jump platforms, velocity setters, trampolines, the level tool's placement notes, the
// race-end sign) with the asset type registry, and the level scenes' rules with the validator.
void RegisterTrackAssetTypes();

} // namespace Game::Level
