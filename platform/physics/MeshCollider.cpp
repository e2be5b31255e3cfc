/*
 * Keeps its own copy of a triangle mesh and lends it to the physics world when the shape is
 * described. New data is checked in full before any of it is stored, so a throw leaves the
 * previous mesh and shape untouched.
 */
#include "platform/physics/MeshCollider.h"

#include "platform/engine/FieldVisitor.h"
#include "platform/engine/GameObject.h"
#include "platform/physics/detail/World.h"

#include <stdexcept>
#include <string>

namespace physics {

void MeshCollider::SetMesh(std::span<const math::Vector3> vertices, std::span<const int> triangles) {
    // Called only when an exception is thrown, so valid meshes do not pay for building the text.
    const auto where = [this] {
        return "MeshCollider on '" + (gameObject() ? gameObject()->name() : std::string("?")) + "': ";
    };
    if (triangles.size() % 3 != 0)
        throw std::invalid_argument(where() + "triangle index count " + std::to_string(triangles.size()) +
                                    " is not a multiple of 3");
    for (std::size_t i = 0; i < triangles.size(); ++i) {
        // With 4 vertices the indices 0 to 3 pass and 4 throws; with no vertices every index
        // throws.
        if (triangles[i] < 0 || static_cast<std::size_t>(triangles[i]) >= vertices.size())
            throw std::invalid_argument(where() + "triangle index " + std::to_string(triangles[i]) +
                                        " at position " + std::to_string(i) + " is outside the " +
                                        std::to_string(vertices.size()) + " vertices");
    }
    vertices_.assign(vertices.begin(), vertices.end());
    triangles_.assign(triangles.begin(), triangles.end());
    ShapeChanged();
}

void MeshCollider::SetConvex(bool convex) {
    if (convex_ == convex) return;
    convex_ = convex;
    ShapeChanged();
}

void MeshCollider::Visit(engine::FieldVisitor& visitor) {
    // Written directly, without SetConvex; Collider::Visit then marks the shape dirty even if the
    // value stayed the same.
    visitor.Field("convex", convex_);
    Collider::Visit(visitor);
}

void MeshCollider::DescribeShape(detail::ShapeDesc& out) const {
    out.kind = detail::ShapeKind::Mesh;
    // These are pointers to the members, not copies, so the description must not be used after
    // this collider is gone.
    out.vertices = &vertices_;
    out.triangles = &triangles_;
    out.convex = convex_;
}

} // namespace physics
