#include "game/car/setting/WheelSuspensionSetting.h"

#include "platform/engine/FieldVisitor.h"

namespace Game::Car::Setting {

// Serialised fields by name, in declaration order.
void WheelSuspensionSetting::Visit(engine::FieldVisitor& v) {
    using engine::FieldRange;
    // The suspension step divides by the spring length; a negative force or recoil would pull the
    // body into the ground.
    v.Field("springMaxLength", springMaxLength, FieldRange::Above(0.0));
    v.Field("springMaxForce", springMaxForce, FieldRange::AtLeast(0.0));
    v.Field("springForceCurve", springForceCurve);
    v.Field("damperBumpForce", damperBumpForce, FieldRange::AtLeast(0.0));
    v.Field("damperReboundForce", damperReboundForce, FieldRange::AtLeast(0.0));
    v.Field("damperBumpForceCurve", damperBumpForceCurve);
    v.Field("damperReboundForceCurve", damperReboundForceCurve);
    v.Field("suspensionForceToRigidbodyForcePercentCurve", suspensionForceToRigidbodyForcePercentCurve);
    v.Field("recoilMaxSpeed", recoilMaxSpeed, FieldRange::AtLeast(0.0));
    v.Field("recoilDamp", recoilDamp, FieldRange::AtLeast(0.0));
}

} // namespace Game::Car::Setting
