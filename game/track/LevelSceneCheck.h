#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Scene;
}

namespace Game::Level {

// What a level scene ("Assets/Game/Scene/Lv<N>.scene") must hold for the race to run on it: exactly
// one SceneManager whose fields make sense (the acceleration end ahead of the start, the race end
// ahead of the acceleration end, a deceleration area longer than 0, rewards that are not negative),
// contents that match its level type (a Water level has its one WaterArea ending beyond the
// acceleration end, a Slope level its one Slope with its tuning, an Air level neither), and every scene
// element of the scene in the manager's list (an element left out never hears the race start or the restart).
// One message per fault, "Object (Type): field: what is wrong", or none.
std::vector<std::string> CheckLevelScene(const engine::Scene& scene);

// Whether an asset path names a level scene: "Assets/Game/Scene/Lv" + a plain decimal + ".scene".
bool IsLevelScenePath(std::string_view assetPath);

// Registers the level rules with the asset validator (asset::AssetChecks): each level scene is
// built once, inactive, into a scratch scene and checked.
void RegisterLevelSceneCheck();

} // namespace Game::Level
