#pragma once

#include "platform/engine/Renderer.h"

namespace engine {

class Mesh;

// Draws the mesh of the MeshFilter on the same GameObject with sharedMaterials (material i for
// submesh i; the last material serves any further submeshes).
class MeshRenderer final : public Renderer {
public:
    MeshRenderer() = default;
    MeshRenderer(const MeshRenderer&) = default;

    // The mesh to draw (null without a MeshFilter or mesh).
    Mesh* GetMesh() const;
    // The mesh's bounds in world space (the transformed box's enclosing box).
    math::Bounds bounds() const override;
};

} // namespace engine
