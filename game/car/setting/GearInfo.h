#pragma once

#include "platform/math/AnimationCurve.h"

namespace engine {
class FieldVisitor;
}

namespace Game::Car::Setting {

// One gear of the 2D shift gauge: how fast the pointer rises while the car is in this gear and how
// far it falls back on a shift.
class GearInfo {
public:
    // Peak rising speed of the gauge pointer in this gear, deg/s.
    float PointerMaxSpeed() const { return pointerMaxSpeed; }
    // Factor on PointerMaxSpeed, evaluated at pointer angle / 180.
    const math::AnimationCurve& PointerSpeedCurve() const { return pointerSpeedCurve; }
    // How far the pointer falls back on a shift, deg.
    float PointerDecreaseAmount() const { return pointerDecreaseAmount; }

    void Visit(engine::FieldVisitor& visitor);

private:
    float pointerMaxSpeed = 0.0f;
    math::AnimationCurve pointerSpeedCurve = math::AnimationCurve::Constant(0.0f, 1.0f, 1.0f);
    float pointerDecreaseAmount = 0.0f;
};

} // namespace Game::Car::Setting
