#include "game/car/setting/WheelSuspensionSetting.h"

#include "platform/engine/FieldVisitor.h"

namespace Game::Car::Setting {

// Serialised fields by name, in declaration order.
void WheelSuspensionSetting::Visit(engine::FieldVisitor& v) {
    v.Field("springMaxLength", springMaxLength);
    v.Field("springMaxForce", springMaxForce);
    v.Field("springForceCurve", springForceCurve);
    v.Field("damperBumpForce", damperBumpForce);
    v.Field("damperReboundForce", damperReboundForce);
    v.Field("damperBumpForceCurve", damperBumpForceCurve);
    v.Field("damperReboundForceCurve", damperReboundForceCurve);
    v.Field("suspensionForceToRigidbodyForcePercentCurve", suspensionForceToRigidbodyForcePercentCurve);
    v.Field("recoilMaxSpeed", recoilMaxSpeed);
    v.Field("recoilDamp", recoilDamp);
}

} // namespace Game::Car::Setting
