#pragma once

#include <cstdint>

namespace engine {
class FieldVisitor;
}

namespace Game::Car::Wheels {

// The wheel's own tuning, edited with the car template.
class Wheel {
public:
    // Wheel mass, kg. While the wheel hangs fully extended in the air it pulls its mount down with a
    // force of this many newtons (mass × 1, not × g).
    float Mass() const { return mass; }
    // Wheel radius, m.
    float Radius() const { return radius; }
    // Size of the ray arrays; a third of it (rounded up) is cast.
    std::int32_t RaycastCount() const { return raycastCount; }
    // Extra spring length allowed while grounded, m: keeps the wheel resting a hair into the ground
    // so the rays keep finding it.
    float RaycastSkinLength() const { return raycastSkinLength; }
    // Layers the rays hit (the road and other ground), one bit per layer.
    int RaycastLayerMask() const { return raycastLayerMask; }
    void SetRaycastLayerMask(int mask) { raycastLayerMask = mask; }

    void Visit(engine::FieldVisitor& visitor);

private:
    float mass = 50.0f;
    float radius = 0.5f;
    std::int32_t raycastCount = 25;
    float raycastSkinLength = 0.01f;
    // Editor-set with the template; a wheel with no layers never finds ground.
    int raycastLayerMask = 0;
};

} // namespace Game::Car::Wheels
