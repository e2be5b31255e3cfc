/*
 * Lists the water tuning values for a field visitor under their serialised names, adding a lower
 * limit where the sign or zero matters. The car-level setting lists the NO2 block and two buoyancy
 * blocks as fields of its own. Front and rear buoyancy share one type, so the same names and
 * limits serve both ends of the car.
 */
#include "game/car/setting/CarWaterAreaSetting.h"

#include "platform/engine/FieldVisitor.h"

namespace Game::Car::Setting {

using engine::FieldRange;

// Serialised fields by name, in declaration order.
void CarNo2ForceParameter::Visit(engine::FieldVisitor& v) {
    v.Field("forwardSpeedAcceleration", forwardSpeedAcceleration, FieldRange::AtLeast(0.0));
    v.Field("maxForwardSpeed", maxForwardSpeed, FieldRange::AtLeast(0.0));
}

void CarBuoyancyForceParameter::Visit(engine::FieldVisitor& v) {
    // Zero is admitted and means no lift; a negative value would turn the upward force into a
    // downward one.
    v.Field("maxBuoyancyForce", maxBuoyancyForce, FieldRange::AtLeast(0.0));
    // The depth is divided by it.
    v.Field("maxBuoyancyForceCorrespondSinkingDistance", maxBuoyancyForceCorrespondSinkingDistance,
            FieldRange::Above(0.0));
    v.Field("waterSurfaceHeightAddition", waterSurfaceHeightAddition);
    v.Field("buoyancyForceCurve", buoyancyForceCurve);
}

void CarWaterAreaSetting::Visit(engine::FieldVisitor& v) {
    v.Field("waterDetectSizeYExtension", waterDetectSizeYExtension);
    v.Field("startSinkingForwardSpeed", startSinkingForwardSpeed);
    v.Field("maxSinkingDownSpeed", maxSinkingDownSpeed, FieldRange::AtLeast(0.0));
    v.Field("distanceToWaterSurfaceWhenCompleteSinking", distanceToWaterSurfaceWhenCompleteSinking);
    // Slowing rates are stored as magnitudes, so a negative one would mean speeding up.
    v.Field("normalForwardDeceleration", normalForwardDeceleration, FieldRange::AtLeast(0.0));
    v.Field("completeSinkingForwardDeceleration", completeSinkingForwardDeceleration,
            FieldRange::AtLeast(0.0));
    v.Field("angularVelocityDeceleration", angularVelocityDeceleration, FieldRange::AtLeast(0.0));
    v.Field("resetToForwardRotateSpeed", resetToForwardRotateSpeed, FieldRange::AtLeast(0.0));
    v.Field("maxPitchAngle", maxPitchAngle);
    // Nose-down angles are negative (-20 by default), so a limit of at least 0 would exclude the
    // normal values.
    v.Field("minPitchAngle", minPitchAngle);
    v.Field("no2ForceParameter", no2ForceParameter);
    v.Field("frontBuoyancyForceParameter", frontBuoyancyForceParameter);
    v.Field("rearBuoyancyForceParameter", rearBuoyancyForceParameter);
    v.Field("torqueInAir", torqueInAir);
}

} // namespace Game::Car::Setting
