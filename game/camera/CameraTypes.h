#pragma once

namespace Game::GameCamera {

// Makes "GameMainCamera", "UICamera", the level camera rig's logic "LevelCameraEntity" and the
// scene element "PanoramaCameraController" known to scene and template files.
void RegisterAssetTypes();

} // namespace Game::GameCamera
