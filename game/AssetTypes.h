#pragma once

namespace Game {

// Registers every type name that the game's scene, template and setting files use (components,
// setting records) and the game's asset loaders, module by module. Call once at start-up, before
// the first load; the asset validator calls it too. Each module adds its own registration here.
void RegisterAssetTypes();

} // namespace Game
