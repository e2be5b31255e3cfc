#pragma once

#include "platform/physics/Collider.h"

namespace physics {

// A sphere. The radius is multiplied by the largest absolute component of the Transform's lossy
// scale (a sphere stays a sphere).
class SphereCollider final : public Collider {
public:
    SphereCollider() = default;
    SphereCollider(const SphereCollider&) = default;

    const math::Vector3& center() const { return center_; }
    void SetCenter(const math::Vector3& center);
    // Metres; negative values count as their absolute value.
    float radius() const { return radius_; }
    void SetRadius(float radius);

    // Fields: those of Collider, "center", "radius".
    void Visit(engine::FieldVisitor& visitor) override;

protected:
    void DescribeShape(detail::ShapeDesc& out) const override;

private:
    math::Vector3 center_{0.0f, 0.0f, 0.0f};
    float radius_ = 0.5f;
};

} // namespace physics
