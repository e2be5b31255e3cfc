#pragma once

#include <memory>

namespace engine {
class FieldVisitor;
}
namespace math {
class AnimationCurve;
}
namespace Game::Car::Setting {
class WheelSuspensionSetting;
}

namespace Game::Car::Wheels {

// One wheel's spring and damper: the shared tuning plus the state of the last physics step.
// All lengths in m, speeds in m/s, forces in N (the physics engine works in kg, m and s).
class Suspension {
public:
    using SettingPtr = std::shared_ptr<const Setting::WheelSuspensionSetting>;

    // Starts with the tuning of a fresh setting asset, fully extended.
    Suspension();

    const Setting::WheelSuspensionSetting& SuspensionSetting() const { return *suspensionSetting; }
    // Null goes back to the fresh-asset tuning. Resets the spring to full length, as a wheel that
    // was just made.
    void SetSuspensionSetting(SettingPtr setting);

    float SpringMaxLength() const;
    float SpringMaxForce() const;
    const math::AnimationCurve& SpringForceCurve() const;
    float DamperBumpForce() const;
    float DamperReboundForce() const;
    const math::AnimationCurve& DamperBumpForceCurve() const;
    const math::AnimationCurve& DamperReboundForceCurve() const;

    float SpringLength() const { return springLength; }
    float PrevSpringLength() const { return prevSpringLength; }
    float SpringVelocity() const { return springVelocity; }
    float SpringCompressionPercent() const { return springCompressionPercent; }
    bool SpringBottomOut() const { return springBottomOut; }
    bool SpringOverExtended() const { return springOverExtended; }
    // Spring force of the last step, N.
    float SpringCurrentForce() const { return springCurrentForce; }
    // Airborne re-extension speed, m/s.
    float RecoilSpeed() const { return recoilSpeed; }
    // Force pushed into the body in the last step, N (>= 0).
    float CurrentSuspensionForce() const { return currentSuspensionForce; }
    // Damper force of the last step, N; negative while extending.
    float DamperCurrentForce() const { return damperCurrentForce; }

    // Fully extended and at rest: the state of a newly made wheel.
    void ResetToFullLength();

    // One physics step of the spring. `grounded` says whether the wheel found ground this step;
    // `penetration` (m) is how far the ground point lies inside the wheel's rim, `skinLength` the
    // wheel's raycastSkinLength and `forcePercent` the controller's suspensionForcePercent. Returns
    // the force (>= 0) to push into the body along the ground normal, unscaled by forcePercent.
    float Step(bool grounded, float penetration, float skinLength, float forcePercent, float fixedDeltaTime);

    // Runtime state as the record holds it; the tuning asset is bound separately because asset
    // references are resolved by the loader, not stored in the record.
    void Visit(engine::FieldVisitor& visitor);

private:
    void StepGrounded(float penetration, float skinLength, float forcePercent);
    void StepAirborne(float fixedDeltaTime);

    SettingPtr suspensionSetting;
    float springLength = 0.0f;             // m
    float prevSpringLength = 0.0f;         // m
    float springVelocity = 0.0f;           // m/s, positive while extending
    float springCompressionPercent = 0.0f; // 0 (full length) .. 1 (fully compressed)
    bool springBottomOut = false;
    bool springOverExtended = false;
    float springCurrentForce = 0.0f;     // N
    float recoilSpeed = 0.0f;            // m/s
    float currentSuspensionForce = 0.0f; // N
    float damperCurrentForce = 0.0f;     // N, negative while extending
};

} // namespace Game::Car::Wheels
