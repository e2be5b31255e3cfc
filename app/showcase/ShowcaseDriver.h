#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"

#include <vector>

namespace engine {
class ParticleSystem;
class TrailRenderer;
} // namespace engine

namespace physics {
class Rigidbody;
}

namespace app {

// Drives the showcase car: in each physics step it pushes the body towards `targetSpeed` along the
// world +Z (the wheels carry it but neither drive nor steer) and keeps it straight; past `endZ` it
// puts the car back at `startZ`, clearing the trails and the smoke it left.
class ShowcaseDriver final : public engine::Behaviour {
public:
    ShowcaseDriver() = default;
    ShowcaseDriver(const ShowcaseDriver&) = default;

    engine::Ref<physics::Rigidbody> body;
    float targetSpeed = 18.0f; // m/s
    float acceleration = 6.0f; // m/s² at most
    float startZ = 0.0f;       // metres
    float endZ = 230.0f;       // metres
    float startHeight = 1.2f;  // metres
    std::vector<engine::Ref<engine::TrailRenderer>> trails;
    std::vector<engine::Ref<engine::ParticleSystem>> effects;

    // Laps completed (returns to the start).
    int laps() const { return laps_; }

    void FixedUpdate() override;
    void Visit(engine::FieldVisitor& v) override;

private:
    int laps_ = 0;
};

} // namespace app
