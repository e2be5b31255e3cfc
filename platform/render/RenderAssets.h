#pragma once

namespace render {

// Registers what scene files need from the renderer's side: the ".png" and ".jpg" loaders of the
// asset database (pictures become Texture2D, bottom row first, named after their asset path) and
// the component types "Camera" and "Light". Idempotent.
void RegisterAssetTypes();

} // namespace render
