#pragma once

#include "platform/math/AnimationCurve.h"

namespace engine {
class FieldVisitor;
}

namespace Game::Car::Setting {

// The push NO2 gives a car on the water.
class CarNo2ForceParameter {
public:
    // Forward speed gained per second while NO2 is on, m/s^2.
    float ForwardSpeedAcceleration() const { return forwardSpeedAcceleration; }
    // Forward speed NO2 pushes towards, before the variant's multiplier, m/s.
    float MAXForwardSpeed() const { return maxForwardSpeed; }

    void Visit(engine::FieldVisitor& visitor);

private:
    float forwardSpeedAcceleration = 20.0f;
    float maxForwardSpeed = 60.0f;
};

// Buoyancy at one point of the car.
class CarBuoyancyForceParameter {
public:
    // Upward force at full depth, N.
    float MAXBuoyancyForce() const { return maxBuoyancyForce; }
    // Depth below the raised surface at which the full force is reached, m (above 0).
    float MAXBuoyancyForceCorrespondSinkingDistance() const {
        return maxBuoyancyForceCorrespondSinkingDistance;
    }
    // Raises the surface the depth is measured from, m.
    float WaterSurfaceHeightAddition() const { return waterSurfaceHeightAddition; }
    // Share of the full force by depth share (both 0..1).
    const math::AnimationCurve& BuoyancyForceCurve() const { return buoyancyForceCurve; }

    void Visit(engine::FieldVisitor& visitor);

private:
    float maxBuoyancyForce = 15000.0f;
    float maxBuoyancyForceCorrespondSinkingDistance = 1.0f;
    float waterSurfaceHeightAddition = 1.0f;
    math::AnimationCurve buoyancyForceCurve = math::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
};

// How a car behaves in a level's water: detection, slowing, sinking, pitch limits, NO2 and
// buoyancy.
class CarWaterAreaSetting {
public:
    // The detection box is centred this far below the body volume's centre, m.
    float WaterDetectSizeYExtension() const { return waterDetectSizeYExtension; }
    // At or below this forward speed the car sinks, m/s.
    float StartSinkingForwardSpeed() const { return startSinkingForwardSpeed; }
    // Largest downward speed while sinking, m/s.
    float MAXSinkingDownSpeed() const { return maxSinkingDownSpeed; }
    // Depth below the surface at which the car has sunk completely, m.
    float DistanceToWaterSurfaceWhenCompleteSinking() const {
        return distanceToWaterSurfaceWhenCompleteSinking;
    }
    // Forward slowing in water, m/s^2.
    float NormalForwardDeceleration() const { return normalForwardDeceleration; }
    // Forward slowing once sunk completely, m/s^2.
    float CompleteSinkingForwardDeceleration() const { return completeSinkingForwardDeceleration; }
    // How fast spin dies away in water, rad/s^2.
    float AngularVelocityDeceleration() const { return angularVelocityDeceleration; }
    // Turn rate back to facing forward once the spin is gone, deg/s.
    float ResetToForwardRotateSpeed() const { return resetToForwardRotateSpeed; }
    // Nose-up pitch limit in water, deg.
    float MAXPitchAngle() const { return maxPitchAngle; }
    // Nose-down pitch limit in water, deg (negative).
    float MINPitchAngle() const { return minPitchAngle; }
    const CarNo2ForceParameter& No2ForceParameter() const { return no2ForceParameter; }
    const CarBuoyancyForceParameter& FrontBuoyancyForceParameter() const {
        return frontBuoyancyForceParameter;
    }
    const CarBuoyancyForceParameter& RearBuoyancyForceParameter() const { return rearBuoyancyForceParameter; }
    // Pitch impulse of the jump angle limiter, N·m·s.
    float TorqueInAir() const { return torqueInAir; }

    void Visit(engine::FieldVisitor& visitor);

private:
    float waterDetectSizeYExtension = 1.0f;
    float startSinkingForwardSpeed = 10.0f;
    float maxSinkingDownSpeed = 10.0f;
    float distanceToWaterSurfaceWhenCompleteSinking = 4.0f;
    float normalForwardDeceleration = 30.0f;
    float completeSinkingForwardDeceleration = 40.0f;
    float angularVelocityDeceleration = 2.0f;
    float resetToForwardRotateSpeed = 90.0f;
    float maxPitchAngle = 45.0f;
    float minPitchAngle = -20.0f;
    CarNo2ForceParameter no2ForceParameter;
    CarBuoyancyForceParameter frontBuoyancyForceParameter;
    CarBuoyancyForceParameter rearBuoyancyForceParameter;
    float torqueInAir = 500.0f;
};

} // namespace Game::Car::Setting
