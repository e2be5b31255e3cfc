#pragma once

namespace engine {
class FieldVisitor;
}

namespace Game::Car::Setting {

// Lift on a Perfect shift, pitch torques in the air, and the spin a collision may add.
class CarDynamicControlProperty {
public:
    // Upward velocity change at the front force point on a Perfect shift, m/s.
    float UpForce() const { return upForce; }
    // Pitch torque per physics step under air control with NO2 off.
    float RotForceInAirNormal() const { return rotForceInAirNormal; }
    // Pitch torque per physics step under air control with NO2 on.
    float NO2RotForceInAir() const { return no2RotForceInAir; }
    // Cap on the body's angular speed under air control, rad/s; above it a collision adds no spin.
    float MaxAngularSpeed() const { return maxAngularSpeed; }
    // Largest spin one collision adds, rad/s.
    float CollisionAngularVelocityIncreaseMaxSpeed() const {
        return collisionAngularVelocityIncreaseMaxSpeed;
    }
    // Car speed at which a collision adds no spin, m/s.
    float CollisionAngularVelocityMaxIncreaseCorrespondMinSpeed() const {
        return collisionAngularVelocityMaxIncreaseCorrespondMinSpeed;
    }
    // Car speed at and above which a collision adds the full spin, m/s.
    float CollisionAngularVelocityMaxIncreaseCorrespondMaxSpeed() const {
        return collisionAngularVelocityMaxIncreaseCorrespondMaxSpeed;
    }
    // Least time between two collision spins, s.
    float CollisionAngularVelocityIncreaseIntervalTime() const {
        return collisionAngularVelocityIncreaseIntervalTime;
    }

    void Visit(engine::FieldVisitor& visitor);

private:
    float upForce = 0.0f;
    float rotForceInAirNormal = 0.0f;
    float no2RotForceInAir = 0.0f;
    float maxAngularSpeed = 0.0f;
    float collisionAngularVelocityIncreaseMaxSpeed = 1.5f;
    float collisionAngularVelocityMaxIncreaseCorrespondMinSpeed = 1.0f;
    float collisionAngularVelocityMaxIncreaseCorrespondMaxSpeed = 20.0f;
    float collisionAngularVelocityIncreaseIntervalTime = 0.1f;
};

} // namespace Game::Car::Setting
