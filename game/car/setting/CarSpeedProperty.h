#pragma once

#include "platform/math/AnimationCurve.h"

namespace engine {
class FieldVisitor;
}

namespace Game::Car::Setting {

// The engine's target speed before shifts and upgrades, and its drive force.
class CarSpeedProperty {
public:
    // Target speed before shifts and upgrades, m/s.
    float BaseSpeed() const { return baseSpeed; }
    // Peak drive (or brake) force of the engine.
    float MAXTorqueForce() const { return maxTorqueForce; }
    // Force factor by speed ratio.
    const math::AnimationCurve& TorqueForceCurve() const { return torqueForceCurve; }

    void Visit(engine::FieldVisitor& visitor);

private:
    float baseSpeed = 50.0f;
    float maxTorqueForce = 30000.0f;
    math::AnimationCurve torqueForceCurve = math::AnimationCurve::Linear(0.0f, 1.0f, 1.0f, 0.0f);
};

} // namespace Game::Car::Setting
