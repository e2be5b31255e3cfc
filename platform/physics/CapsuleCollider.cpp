/*
 * Stores a capsule's dimensions and passes them unscaled to the physics world through
 * DescribeShape. Every setter writes its field first and then marks the shape dirty; no shape is
 * built here.
 */
#include "platform/physics/CapsuleCollider.h"

#include "platform/engine/FieldVisitor.h"
#include "platform/physics/detail/World.h"

#include <stdexcept>
#include <string>

namespace physics {

void CapsuleCollider::SetCenter(const math::Vector3& center) {
    center_ = center;
    ShapeChanged();
}

void CapsuleCollider::SetRadius(float radius) {
    radius_ = radius;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
    height_ = height;
    ShapeChanged();
}

void CapsuleCollider::SetDirection(int axis) {
    if (axis < kXAxis || axis > kZAxis)
        throw std::out_of_range("CapsuleCollider direction must be 0 (X), 1 (Y) or 2 (Z), got " +
                                std::to_string(axis));
    direction_ = axis;
    ShapeChanged();
}

void CapsuleCollider::Visit(engine::FieldVisitor& visitor) {
    visitor.Field("center", center_);
    visitor.Field("radius", radius_);
    visitor.Field("height", height_);
    // The visitor works on a copy, so a new axis goes through the range check in SetDirection
    // before it reaches direction_. The other fields are written in place and rely on
    // Collider::Visit, called last, to mark the shape dirty.
    int axis = direction_;
    visitor.Field("direction", axis, engine::FieldRange::Between(kXAxis, kZAxis));
    if (axis != direction_) SetDirection(axis);
    Collider::Visit(visitor);
}

void CapsuleCollider::DescribeShape(detail::ShapeDesc& out) const {
    out.kind = detail::ShapeKind::Capsule;
    out.center = center_;
    out.radius = radius_;
    out.height = height_;
    out.direction = direction_;
}

} // namespace physics
