/*
 * Keeps a box's local centre and size, calls ShapeChanged() after either is set, and copies both
 * into the shape description on request.
 */
#include "platform/physics/BoxCollider.h"

#include "platform/engine/FieldVisitor.h"
#include "platform/physics/detail/World.h"

namespace physics {

void BoxCollider::SetCenter(const math::Vector3& center) {
    center_ = center;
    ShapeChanged();
}

void BoxCollider::SetSize(const math::Vector3& size) {
    size_ = size;
    ShapeChanged();
}

void BoxCollider::Visit(engine::FieldVisitor& visitor) {
    visitor.Field("center", center_);
    visitor.Field("size", size_);
    // The box's own fields are visited before those of Collider.
    Collider::Visit(visitor);
}

void BoxCollider::DescribeShape(detail::ShapeDesc& out) const {
    out.kind = detail::ShapeKind::Box;
    out.center = center_;
    out.size = size_;
}

} // namespace physics
