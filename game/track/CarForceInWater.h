#pragma once

#include "game/track/CarWaterComponentBase.h"
#include "platform/app/IReference.h"

namespace engine {
class Transform;
}
namespace physics {
class Rigidbody;
}
namespace Game::Car::Setting {
class CarBuoyancyForceParameter;
}

namespace Game::Car {

// The car's ride on the water, every physics step while its CarWaterDetector reports it in
// water: buoyancy at the front and rear points, forward slowing (or the NO2 push), sinking when
// too slow, spin dying away, the turn back to facing forward and the pitch limits. Taken from the
// reference pool, since the car goes in and out of the water during a race.
class CarForceInWater final : public CarWaterComponentBase, public fw::IReference {
public:
    static int UniqueId();
    int ID() const override { return UniqueId(); }
    bool NeedFixedUpdate() const override { return true; }

    // At or below the setting's sinking speed in the last step.
    bool IsSinking() const { return isSinking; }
    // Below the detector's complete-sinking height in the last step.
    bool IsCompleteSinking() const { return isCompleteSinking; }
    // Factor on the NO2 top speed in water (the power upgrade's, under variant A; else 1).
    float MaxSpeedMultiplier() const { return maxSpeedMultiplier; }

    void OnComponentAttach() override;
    void OnEntityFixedUpdate(float elapseSeconds, float realElapseSeconds) override;

private:
    static void AddBuoyancy(physics::Rigidbody& body, const engine::Transform* point,
                            const Setting::CarBuoyancyForceParameter& parameter, float waterSurfaceHeight);

    void Clear() override;

    bool isSinking = false;
    bool isCompleteSinking = false;
    float maxSpeedMultiplier = 1.0f;
};

} // namespace Game::Car
