#include "game/car/wheels/Suspension.h"

#include "game/car/setting/WheelSuspensionSetting.h"
#include "platform/engine/FieldVisitor.h"
#include "platform/math/Mathf.h"

#include <utility>

namespace Game::Car::Wheels {

using math::Mathf::Abs;

namespace {

// Wheels without a tuning asset of their own share one fresh-asset tuning, so making a wheel costs
// no allocation and a missing asset never leaves the spring without numbers.
const Suspension::SettingPtr& FreshSetting() {
    static const Suspension::SettingPtr fresh = std::make_shared<const Setting::WheelSuspensionSetting>();
    return fresh;
}

} // namespace

Suspension::Suspension() : suspensionSetting(FreshSetting()) { ResetToFullLength(); }

void Suspension::SetSuspensionSetting(SettingPtr setting) {
    suspensionSetting = setting ? std::move(setting) : FreshSetting();
    ResetToFullLength();
}

float Suspension::SpringMaxLength() const { return suspensionSetting->SpringMaxLength(); }
float Suspension::SpringMaxForce() const { return suspensionSetting->SpringMaxForce(); }
const math::AnimationCurve& Suspension::SpringForceCurve() const {
    return suspensionSetting->SpringForceCurve();
}
float Suspension::DamperBumpForce() const { return suspensionSetting->DamperBumpForce(); }
float Suspension::DamperReboundForce() const { return suspensionSetting->DamperReboundForce(); }
const math::AnimationCurve& Suspension::DamperBumpForceCurve() const {
    return suspensionSetting->DamperBumpForceCurve();
}
const math::AnimationCurve& Suspension::DamperReboundForceCurve() const {
    return suspensionSetting->DamperReboundForceCurve();
}

void Suspension::ResetToFullLength() {
    springLength = prevSpringLength = SpringMaxLength();
    springVelocity = 0.0f;
    springCompressionPercent = 0.0f;
    springBottomOut = springOverExtended = false;
    springCurrentForce = recoilSpeed = currentSuspensionForce = damperCurrentForce = 0.0f;
}

float Suspension::Step(bool grounded, float penetration, float skinLength, float forcePercent,
                       float fixedDeltaTime) {
    if (grounded) {
        StepGrounded(penetration, skinLength, forcePercent);
    } else {
        StepAirborne(fixedDeltaTime);
    }

    const float maxLength = SpringMaxLength();
    springVelocity = (springLength - prevSpringLength) / fixedDeltaTime;
    springCompressionPercent = (maxLength - springLength) / maxLength;
    springCurrentForce =
        grounded ? SpringMaxForce() * SpringForceCurve().Evaluate(springCompressionPercent) : 0.0f;

    // The damper works on the spring's speed as a fraction of its full length per step. A spring
    // that holds still counts as compressing, so it reads the bump curve at 0.
    const float speedRatio = Abs(springVelocity) / (maxLength / fixedDeltaTime);
    if (springLength <= prevSpringLength) {
        damperCurrentForce = DamperBumpForce() * DamperBumpForceCurve().Evaluate(speedRatio);
    } else {
        damperCurrentForce = -(DamperReboundForce() * DamperReboundForceCurve().Evaluate(speedRatio));
    }

    prevSpringLength = springLength;
    // A spring pushes the body away from the ground, never pulls it down onto it.
    currentSuspensionForce = math::Mathf::Max(0.0f, springCurrentForce + damperCurrentForce);
    return currentSuspensionForce;
}

void Suspension::StepGrounded(float penetration, float skinLength, float forcePercent) {
    springBottomOut = false;
    springOverExtended = false;
    const float maxLength = SpringMaxLength();
    float length = math::Mathf::Lerp(maxLength, springLength - penetration + skinLength, forcePercent);
    if (length < 0.0f) {
        springBottomOut = true;
        length = 0.0f;
    } else if (length > maxLength) {
        length = maxLength;
        springOverExtended = true;
    }
    springLength = length;
    recoilSpeed = 0.0f;
}

// In the air the spring springs back towards full length, faster the more it is compressed, and
// the recoil is damped by how far it moved. The length is left unclamped here: it may overshoot the
// full length for a few steps and settle back; touching ground clamps it again. The bottom-out and
// over-extension flags describe the last grounded step and are kept.
void Suspension::StepAirborne(float fixedDeltaTime) {
    const Setting::WheelSuspensionSetting& setting = *suspensionSetting;
    const float maxLength = setting.SpringMaxLength();
    recoilSpeed += (maxLength - springLength) / maxLength * setting.RecoilMaxSpeed();
    springLength += recoilSpeed * fixedDeltaTime;
    recoilSpeed = math::Mathf::MoveTowards(recoilSpeed, 0.0f,
                                           Abs(springLength - prevSpringLength) * setting.RecoilDamp());
}

void Suspension::Visit(engine::FieldVisitor& v) {
    // The shared fresh-asset tuning stands for "no asset": it is listed as null. A tuning asset read
    // in goes through the setter, so the spring starts at its full length; the state fields below
    // then overwrite that when they are listed too.
    SettingPtr listed = suspensionSetting == FreshSetting() ? nullptr : suspensionSetting;
    v.Field("suspensionSetting", listed);
    if ((listed ? listed : FreshSetting()) != suspensionSetting) SetSuspensionSetting(std::move(listed));
    v.Field("springLength", springLength);
    v.Field("prevSpringLength", prevSpringLength);
    v.Field("springVelocity", springVelocity);
    v.Field("springCompressionPercent", springCompressionPercent);
    v.Field("springBottomOut", springBottomOut);
    v.Field("springOverExtended", springOverExtended);
    v.Field("springCurrentForce", springCurrentForce);
    v.Field("recoilSpeed", recoilSpeed);
    v.Field("currentSuspensionForce", currentSuspensionForce);
    v.Field("damperCurrentForce", damperCurrentForce);
}

} // namespace Game::Car::Wheels
