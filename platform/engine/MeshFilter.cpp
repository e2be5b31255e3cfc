#include "platform/engine/MeshFilter.h"

#include "platform/engine/FieldVisitor.h"
#include "platform/engine/Mesh.h"
#include "platform/engine/MeshRenderer.h"
#include "platform/engine/Transform.h"

#include <algorithm>
#include <cmath>

namespace engine {

MeshFilter::MeshFilter(const MeshFilter& other)
    : Component(other), mesh_(other.mesh_), ownsInstance_(other.ownsInstance_) {
    if (ownsInstance_ && mesh_) mesh_ = std::make_shared<Mesh>(*mesh_);
}

void MeshFilter::SetSharedMesh(std::shared_ptr<Mesh> mesh) {
    mesh_ = std::move(mesh);
    ownsInstance_ = false;
}

Mesh* MeshFilter::mesh() {
    if (!ownsInstance_) {
        mesh_ = mesh_ ? std::make_shared<Mesh>(*mesh_) : std::make_shared<Mesh>();
        ownsInstance_ = true;
    }
    return mesh_.get();
}

void MeshFilter::Visit(FieldVisitor& v) {
    // A loaded mesh is shared by every filter that names it; one made private by mesh() is not.
    ownsInstance_ = false;
    v.Field("mesh", mesh_);
}

Mesh* MeshRenderer::GetMesh() const {
    const MeshFilter* filter = GetComponent<MeshFilter>();
    return filter ? filter->sharedMesh().get() : nullptr;
}

math::Bounds MeshRenderer::bounds() const {
    const Mesh* mesh = GetMesh();
    if (!mesh) return Renderer::bounds();
    const math::Matrix4x4 m = transform()->localToWorldMatrix();
    const math::Bounds& local = mesh->bounds();
    // The enclosing box of the transformed box: centre moves as a point, extents through |M|.
    const math::Vector3 c = m.MultiplyPoint3x4(local.center);
    const math::Vector3 e = local.extents;
    math::Vector3 ext;
    for (int r = 0; r < 3; ++r) {
        ext[r] = std::abs(m(r, 0)) * e.x + std::abs(m(r, 1)) * e.y + std::abs(m(r, 2)) * e.z;
    }
    math::Bounds out;
    out.center = c;
    out.extents = ext;
    return out;
}

} // namespace engine
