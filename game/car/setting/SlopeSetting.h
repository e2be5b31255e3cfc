#pragma once

namespace engine {
class FieldVisitor;
}

namespace Game::Car::Setting {

// Speed rules for the descent of a slope level.
class SlopeSetting {
public:
    // Slowing on the slope with NO2 off, at a slope angle of 90 deg or more, m/s^2.
    float MaxDeceleration() const { return maxDeceleration; }
    // Speed gained per second on the slope with NO2 on, m/s^2.
    float No2ForwardAcceleration() const { return no2ForwardAcceleration; }
    // Cap on the slope speed before the variant multiplier, m/s.
    float MaxVelocity() const { return maxVelocity; }

    void Visit(engine::FieldVisitor& visitor);

private:
    float maxDeceleration = 0.0f;
    float no2ForwardAcceleration = 20.0f;
    float maxVelocity = 100.0f;
};

} // namespace Game::Car::Setting
