#pragma once

#include "game/track/CarWaterComponentBase.h"
#include "platform/engine/Ref.h"

namespace fw {
class GameEventArgs;
}
namespace physics {
class BoxCollider;
}

namespace Game::Car {

// Finds the level's water under the car's body volume every physics step. On entering it hands the
// car from its air control to CarForceInWater and plays the area's splash at the car; on leaving it
// hands the car back to the air control. A jump platform's announcement out of the water holds the
// car's pitch within the platform's limits for the platform's time (CarWaterJumpAngleLimit).
class CarWaterDetector final : public CarWaterComponentBase {
public:
    static int UniqueId();
    int ID() const override { return UniqueId(); }
    bool NeedFixedUpdate() const override { return true; }

    // The water volume found in the last step, or null.
    physics::BoxCollider* WaterVolumeCollider() const;
    bool InWater() const { return inWater; }
    // World height of the water's top, m (from the last step that found water).
    float WaterSurfaceHeight() const { return waterSurfaceHeight; }
    // World height below which the car has sunk completely, m.
    float CompleteSinkingHeight() const { return completeSinkingHeight; }

    void OnComponentAttach() override;
    void OnComponentDetach() override;
    void OnEntityFixedUpdate(float elapseSeconds, float realElapseSeconds) override;

private:
    // Jump platforms announce their angle limits: out of the water the car takes a
    // CarWaterJumpAngleLimit with them (replacing one it has); in the water nothing happens.
    void OnPlayerEnterJumpingArea(const void* sender, fw::GameEventArgs& e);
    void EnterWater();
    void LeaveWater();

    engine::Ref<physics::BoxCollider> waterVolumeCollider;
    bool inWater = false;
    float waterSurfaceHeight = 0.0f;
    float completeSinkingHeight = 0.0f;
    bool subscribed = false;
};

} // namespace Game::Car
