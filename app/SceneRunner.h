#pragma once

#include "app/Options.h"

namespace app {

// Runs one scene asset, Assets/Game/Scene/<options.scene>.scene, instead of the game: in a window
// when there is a display (until it is closed, or for --seconds when given headless), otherwise
// headless on the fixed clock with the GL renderer drawing off screen; --screenshot writes the
// last frame. Returns the process exit code; a scene that fails to load is reported with the
// loader's message (file, object, field) and exit code 1.
int RunScene(const Options& options);

// The types the scenes run here may use: the UI's components and loaders, textures, the gallery's
// demo behaviours. Idempotent.
void RegisterSceneTypes();

} // namespace app
