// The world's collision shapes: each collider's Bullet shape, built from its description (box,
// sphere, capsule, mesh or hull) and the scale of its Transform, with its volume for mass sharing.

#include "platform/physics/detail/World.h"

#include "platform/math/Mathf.h"
#include "platform/physics/Collider.h"

#include <algorithm>
#include <cmath>

namespace physics::detail {

using math::Quaternion;
using math::Vector3;

namespace {

btVector3 Abs(const Vector3& v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

// Smallest half-size a box keeps, so flat boxes (planes) still have a volume to collide with (m).
constexpr float kMinHalfExtent = 0.0005f;
// Collision margin of hulls: Bullet inflates a hull by it, so it stays small (m).
constexpr float kHullMargin = 0.01f;
// Bullet's default box and capsule margin, reduced for small shapes (it must stay inside them) (m).
constexpr float kDefaultMargin = 0.04f;

} // namespace

void World::BuildShape(Collider& c) {
    ColliderState& s = StateOf(c);
    ShapeDesc d;
    c.DescribeShape(d);
    s.center = d.center;
    const btVector3 scale = Abs(s.scale);
    std::unique_ptr<btCollisionShape> shape;
    s.volume = 0.0f;
    s.centroid = btVector3(0, 0, 0);
    s.builtAsHull = false;
    switch (d.kind) {
    case ShapeKind::None:
        break;
    case ShapeKind::Box: {
        btVector3 half = Abs(d.size) * scale * 0.5f;
        half.setMax(btVector3(kMinHalfExtent, kMinHalfExtent, kMinHalfExtent));
        auto box = std::make_unique<btBoxShape>(half);
        box->setMargin(std::min(kDefaultMargin, 0.5f * half[half.minAxis()]));
        s.volume = 8.0f * half.x() * half.y() * half.z();
        shape = std::move(box);
        break;
    }
    case ShapeKind::Sphere: {
        const float r = std::max(1e-4f, std::fabs(d.radius) * scale[scale.maxAxis()]);
        shape = std::make_unique<btSphereShape>(r);
        s.volume = 4.0f / 3.0f * math::Mathf::PI * r * r * r;
        break;
    }
    case ShapeKind::Capsule: {
        const int axis = std::clamp(d.direction, 0, 2);
        const float across = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
        const float r = std::max(1e-4f, std::fabs(d.radius) * across);
        const float length = std::fabs(d.height) * scale[axis];
        const float cylinder = std::max(0.0f, length - 2.0f * r);
        std::unique_ptr<btCapsuleShape> capsule;
        if (axis == 0)
            capsule = std::make_unique<btCapsuleShapeX>(r, cylinder);
        else if (axis == 1)
            capsule = std::make_unique<btCapsuleShape>(r, cylinder);
        else
            capsule = std::make_unique<btCapsuleShapeZ>(r, cylinder);
        s.volume = math::Mathf::PI * r * r * cylinder + 4.0f / 3.0f * math::Mathf::PI * r * r * r;
        shape = std::move(capsule);
        break;
    }
    case ShapeKind::Mesh: {
        if (!d.vertices || d.vertices->empty()) break;
        s.meshVertices.resize(d.vertices->size());
        for (std::size_t i = 0; i < d.vertices->size(); ++i)
            s.meshVertices[i] = Vector3::Scale((*d.vertices)[i], s.scale);
        const bool hull = s.body != nullptr || d.convex;
        if (hull) {
            auto h = std::make_unique<btConvexHullShape>(&s.meshVertices[0].x,
                                                         static_cast<int>(s.meshVertices.size()),
                                                         static_cast<int>(sizeof(Vector3)));
            h->optimizeConvexHull();
            h->setMargin(kHullMargin);
            btVector3 lo, hi;
            h->getAabb(btTransform::getIdentity(), lo, hi);
            const btVector3 ext = hi - lo;
            // The hull's box stands in for its volume when the body's mass is spread.
            s.volume = ext.x() * ext.y() * ext.z();
            s.centroid = 0.5f * (lo + hi);
            s.builtAsHull = true;
            shape = std::move(h);
        } else {
            if (!d.triangles || d.triangles->size() < 3) break;
            s.meshIndices = *d.triangles;
            s.meshInterface = std::make_unique<btTriangleIndexVertexArray>(
                static_cast<int>(s.meshIndices.size() / 3), s.meshIndices.data(),
                static_cast<int>(3 * sizeof(int)), static_cast<int>(s.meshVertices.size()),
                &s.meshVertices[0].x, static_cast<int>(sizeof(Vector3)));
            shape = std::make_unique<btBvhTriangleMeshShape>(s.meshInterface.get(), true);
        }
        break;
    }
    }
    if (shape) shape->setUserPointer(&c);
    // The old shape may still be referenced by the compound or the object: both were taken out of
    // the world before we got here, and are rebuilt from the new shape below.
    s.shape = std::move(shape);
    if (!s.builtAsHull && d.kind == ShapeKind::Mesh && !s.shape) s.meshInterface.reset();
    s.shapeDirty = false;
}

} // namespace physics::detail
