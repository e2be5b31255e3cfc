#pragma once

namespace Game::Level {

// Registers the track's component and setting type names (water areas, boats, the water tuning,
// slopes, jump platforms, velocity setters, trampolines and the level tool's placement notes)
// with the asset type registry.
void RegisterTrackAssetTypes();

} // namespace Game::Level
