#pragma once

namespace Game::GameCamera {

// Makes "GameMainCamera" and "UICamera" known to scene and template files.
void RegisterAssetTypes();

} // namespace Game::GameCamera
