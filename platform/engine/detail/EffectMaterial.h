#pragma once

namespace engine {
class Material;
}

namespace engine::detail {

// What particles and trails draw with when their renderer has no material: "Unlit", alpha-blended,
// both faces, white (so the vertex colours show as they are).
const Material& DefaultEffectMaterial();

} // namespace engine::detail
