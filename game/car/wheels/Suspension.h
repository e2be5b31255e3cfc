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
// All lengths in m, speeds in m/s, forces in the physics engine's force units.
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
    float SpringCurrentForce() const { return springCurrentForce; }
    float RecoilSpeed() const { return recoilSpeed; }
    float CurrentSuspensionForce() const { return currentSuspensionForce; }
    // Negative while extending.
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
    float springLength = 0.0f;
    float prevSpringLength = 0.0f;
    float springVelocity = 0.0f;
    float springCompressionPercent = 0.0f;
    bool springBottomOut = false;
    bool springOverExtended = false;
    float springCurrentForce = 0.0f;
    float recoilSpeed = 0.0f;
    float currentSuspensionForce = 0.0f;
    float damperCurrentForce = 0.0f;
};

} // namespace Game::Car::Wheels
