#pragma once

#include "platform/physics/Collider.h"

namespace physics {

// A box. `center` and `size` are in the local space of the collider's Transform (metres before the
// Transform's scale).
class BoxCollider final : public Collider {
public:
    BoxCollider() = default;
    BoxCollider(const BoxCollider&) = default;

    const math::Vector3& center() const { return center_; }
    void SetCenter(const math::Vector3& center);
    // Full edge lengths; negative components count as their absolute value.
    const math::Vector3& size() const { return size_; }
    void SetSize(const math::Vector3& size);

    // Fields: those of Collider, "center", "size".
    void Visit(engine::FieldVisitor& visitor) override;

protected:
    void DescribeShape(detail::ShapeDesc& out) const override;

private:
    math::Vector3 center_{0.0f, 0.0f, 0.0f};
    math::Vector3 size_{1.0f, 1.0f, 1.0f};
};

} // namespace physics
