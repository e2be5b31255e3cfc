#pragma once

#include "platform/engine/Component.h"

#include <memory>

namespace engine {

class Mesh;

// Holds the mesh that the MeshRenderer on the same GameObject draws.
class MeshFilter final : public Component {
public:
    MeshFilter() = default;
    // A clone shares the original's mesh; an instance mesh (see mesh()) is copied, so dents made on
    // the clone do not show on the original.
    MeshFilter(const MeshFilter& other);

    const std::shared_ptr<Mesh>& sharedMesh() const { return mesh_; }
    void SetSharedMesh(std::shared_ptr<Mesh> mesh);
    // This filter's own copy of the mesh, made on first use (from then on sharedMesh() is that copy
    // too): what code that deforms a mesh writes into.
    Mesh* mesh();

    // "mesh": an asset reference ("Assets/Game/Models/Wheel.gltf", "Assets/Game/Models/Ramp.mesh").
    void Visit(FieldVisitor& v) override;

private:
    std::shared_ptr<Mesh> mesh_;
    bool ownsInstance_ = false;
};

} // namespace engine
