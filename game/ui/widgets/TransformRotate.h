#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/math/Vector3.h"

namespace Game::UI {

// Spins its object (a loading spinner): about `rotateAxis` in its own space at `rotateSpeed`,
// in scaled time, optionally from a random starting angle.
class TransformRotate final : public engine::Behaviour {
public:
    math::Vector3 rotateAxis{0.0f, 0.0f, 1.0f};
    float rotateSpeed = 180.0f; // degrees per second
    // Each enable starts at a random z angle in [0, 360] degrees.
    bool randomInitialRotation = false;

    void OnEnable() override;
    void Update() override;
    void Visit(engine::FieldVisitor& visitor) override;
};

} // namespace Game::UI
