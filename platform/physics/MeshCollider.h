#pragma once

#include "platform/physics/Collider.h"

#include <span>
#include <vector>

namespace physics {

// A collider made from a triangle mesh in the Transform's local space.
//
// On a collider that belongs to a Rigidbody (or when `convex` is set) the shape is the convex hull
// of the vertices: moving bodies collide only as convex shapes, so a dropped car part tumbles as its
// hull (grown by a 1 cm collision margin all round). On a static collider with `convex` off the triangles
// themselves are the shape (an acceleration tree is built once; rebuilt only when the mesh or the scale
// changes), for roads and terrain. Queries report the triangle hit (RaycastHit::triangleIndex) only for that
// case.
class MeshCollider final : public Collider {
public:
    MeshCollider() = default;
    MeshCollider(const MeshCollider&) = default;

    // Copies the mesh. `triangles` holds three vertex indices per triangle. Throws
    // std::invalid_argument, naming the object, when the index count is not a multiple of three or
    // an index is outside the vertex array; the collider keeps its previous mesh then. An empty mesh
    // gives a collider without a shape (it touches nothing).
    void SetMesh(std::span<const math::Vector3> vertices, std::span<const int> triangles);
    const std::vector<math::Vector3>& vertices() const { return vertices_; }
    const std::vector<int>& triangles() const { return triangles_; }

    bool convex() const { return convex_; }
    void SetConvex(bool convex);

    // Fields: those of Collider, "convex". The mesh itself comes from the mesh asset, not from here.
    void Visit(engine::FieldVisitor& visitor) override;

protected:
    void DescribeShape(detail::ShapeDesc& out) const override;

private:
    std::vector<math::Vector3> vertices_;
    std::vector<int> triangles_;
    bool convex_ = false;
};

} // namespace physics
