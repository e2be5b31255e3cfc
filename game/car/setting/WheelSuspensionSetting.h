#pragma once

#include "platform/math/AnimationCurve.h"

namespace engine {
class FieldVisitor;
}

namespace Game::Car::Setting {

// Spring, damper and airborne recoil tuning of one wheel suspension; wheels of a car share it.
class WheelSuspensionSetting {
public:
    // Rest (fully extended) spring length, m.
    float SpringMaxLength() const { return springMaxLength; }
    // Spring force at full compression, N.
    float SpringMaxForce() const { return springMaxForce; }
    // Spring force factor (0..1) by compression fraction 0..1.
    const math::AnimationCurve& SpringForceCurve() const { return springForceCurve; }
    // Damper force while compressing / extending, N, at the curves' factor 1.
    float DamperBumpForce() const { return damperBumpForce; }
    float DamperReboundForce() const { return damperReboundForce; }
    // Damper factors by spring speed ratio (spring speed / full length per step).
    const math::AnimationCurve& DamperBumpForceCurve() const { return damperBumpForceCurve; }
    const math::AnimationCurve& DamperReboundForceCurve() const { return damperReboundForceCurve; }
    // Kept with the asset; the suspension does not read it.
    const math::AnimationCurve& SuspensionForceToRigidbodyForcePercentCurve() const {
        return suspensionForceToRigidbodyForcePercentCurve;
    }
    // How fast an airborne spring re-extends: m/s gained per step at full compression, less as it
    // extends.
    float RecoilMaxSpeed() const { return recoilMaxSpeed; }
    // Damping of the airborne re-extension, 1/s: the recoil speed (m/s) loses this much per metre the
    // spring moved in the step.
    float RecoilDamp() const { return recoilDamp; }

    void Visit(engine::FieldVisitor& visitor);

private:
    float springMaxLength = 0.5f;   // m
    float springMaxForce = 5000.0f; // N
    math::AnimationCurve springForceCurve = math::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    float damperBumpForce = 4200.0f;    // N
    float damperReboundForce = 4400.0f; // N
    math::AnimationCurve damperBumpForceCurve = math::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    math::AnimationCurve damperReboundForceCurve = math::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    math::AnimationCurve suspensionForceToRigidbodyForcePercentCurve =
        math::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    float recoilMaxSpeed = 1.0f; // m/s per step
    float recoilDamp = 5.0f;     // 1/s
};

} // namespace Game::Car::Setting
