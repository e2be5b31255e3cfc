/*
 * Describes a sphere to the physics world by centre and radius, with each setter calling
 * ShapeChanged after storing its value.
 */
#include "platform/physics/SphereCollider.h"

#include "platform/engine/FieldVisitor.h"
#include "platform/physics/detail/World.h"

namespace physics {

void SphereCollider::SetCenter(const math::Vector3& center) {
    center_ = center;
    ShapeChanged();
}

void SphereCollider::SetRadius(float radius) {
    radius_ = radius;
    ShapeChanged();
}

void SphereCollider::Visit(engine::FieldVisitor& visitor) {
    visitor.Field("center", center_);
    visitor.Field("radius", radius_);
    Collider::Visit(visitor);
}

void SphereCollider::DescribeShape(detail::ShapeDesc& out) const {
    out.kind = detail::ShapeKind::Sphere;
    out.center = center_;
    // The radius goes out as stored; neither scale nor absolute value is applied here.
    out.radius = radius_;
}

} // namespace physics
