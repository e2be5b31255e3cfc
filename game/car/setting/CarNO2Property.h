#pragma once

namespace engine {
class FieldVisitor;
}

namespace Game::Car::Setting {

// The NO2 store: its size, how fast it burns and how much each judged shift refills.
class CarNO2Property {
public:
    // Store size before the Boost upgrade.
    float BaseNO2Capacity() const { return baseNO2Capacity; }
    // NO2 spent per second while NO2 is on.
    float NO2ConsumeVelocity() const { return no2ConsumeVelocity; }
    // Least amount one press spends.
    float NO2MinConsumption() const { return no2MinConsumption; }
    // Kept with the asset; nothing reads it.
    float BaseNO2Acc() const { return baseNO2Acc; }
    // Refill on a Perfect / Good / Late shift, as a fraction of the capacity.
    float PerfectShiftNO2Fill() const { return perfectShiftNO2Fill; }
    float GoodShiftNO2Fill() const { return goodShiftNO2Fill; }
    float LateShiftNO2Fill() const { return lateShiftNO2Fill; }
    // Acceleration along the thrust direction with NO2 on under air control, m/s^2.
    float No2InAirAccelerationForce() const { return no2InAirAccelerationForce; }

    void Visit(engine::FieldVisitor& visitor);

private:
    float baseNO2Capacity = 0.0f;
    float no2ConsumeVelocity = 0.0f;
    float no2MinConsumption = 0.0f;
    float baseNO2Acc = 0.0f;
    float perfectShiftNO2Fill = 0.0f;
    float goodShiftNO2Fill = 0.0f;
    float lateShiftNO2Fill = 0.0f;
    float no2InAirAccelerationForce = 5.0f;
};

} // namespace Game::Car::Setting
