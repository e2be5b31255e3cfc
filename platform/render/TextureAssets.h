#pragma once

namespace render {

// Registers the ".png" and ".jpg" loaders of the asset database: pictures become Texture2D
// (bottom row first), named after their asset path. Idempotent.
void RegisterTextureLoaders();

} // namespace render
