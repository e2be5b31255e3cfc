#pragma once

#include <string>

namespace app {

// Scene names come from the command line: plain names only (letters, digits, _ and -, at most 64),
// so no path can be smuggled into the asset path built from them.
bool IsPlainSceneName(const std::string& name);

// The types the scenes played by --scene may use beyond the game's own: the UI's components and
// loaders, textures, the widget gallery's demo behaviours. Idempotent.
void RegisterSceneTypes();

} // namespace app
