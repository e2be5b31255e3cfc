#pragma once

#include "platform/physics/Collider.h"

namespace physics {

// A capsule: a cylinder with hemispherical ends along one local axis. `height` is the full length
// including both ends; a height below 2 · radius gives a sphere. The radius is scaled by the larger
// of the two scale components across the axis, the height by the one along it.
class CapsuleCollider final : public Collider {
public:
    // Values of `direction`.
    static constexpr int kXAxis = 0;
    static constexpr int kYAxis = 1;
    static constexpr int kZAxis = 2;

    CapsuleCollider() = default;
    CapsuleCollider(const CapsuleCollider&) = default;

    const math::Vector3& center() const { return center_; }
    void SetCenter(const math::Vector3& center);
    float radius() const { return radius_; }
    void SetRadius(float radius);
    float height() const { return height_; }
    void SetHeight(float height);
    // The local axis of the capsule: 0 = X, 1 = Y, 2 = Z. Throws std::out_of_range otherwise.
    int direction() const { return direction_; }
    void SetDirection(int axis);

    // Fields: those of Collider, "center", "radius", "height", "direction".
    void Visit(engine::FieldVisitor& visitor) override;

protected:
    void DescribeShape(detail::ShapeDesc& out) const override;

private:
    math::Vector3 center_{0.0f, 0.0f, 0.0f};
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = kYAxis;
};

} // namespace physics
