#pragma once

#include "game/entity/GameEntityLogic.h"
#include "platform/engine/Ref.h"

#include <memory>

namespace engine {
class FieldVisitor;
class Transform;
} // namespace engine
namespace physics {
class Rigidbody;
}
namespace Game::Car::Setting {
class CarSetting;
}

namespace Game::Car {

// The player's car: a rigid body on four raycast wheels with its force points and tuning. Its
// behaviour comes from the components the race stages attach (gearbox, engine, NO2, lift, ...).
// So far it carries the references those components read; the wheel lists, effects, part lists
// and camera paths join it with the car template.
class CarEntity : public Entity::GameEntityLogic {
public:
    physics::Rigidbody* Rigidbody() const;
    // Where the Perfect-shift lift acts (and the tyre effects).
    engine::Transform* FrontForcePoint() const;
    engine::Transform* RearForcePoint() const;
    // Position and forward axis of the NO2 thrust in the air.
    engine::Transform* No2ForceDirection() const;
    // Never null: a car without its setting reads a fresh one (all defaults).
    const Setting::CarSetting& CarSetting() const;

    // For code that assembles a car without a template (tests, tools).
    void SetRigidbody(physics::Rigidbody* body);
    void SetFrontForcePoint(engine::Transform* point);
    void SetRearForcePoint(engine::Transform* point);
    void SetNo2ForceDirection(engine::Transform* point);
    void SetCarSetting(std::shared_ptr<const Setting::CarSetting> setting) {
        carSetting = std::move(setting);
    }

    // Fields: "rigidbody", "frontForcePoint", "rearForcePoint", "no2ForceDirection", "carSetting".
    void Visit(engine::FieldVisitor& visitor) override;

private:
    engine::Ref<physics::Rigidbody> rigidbody;
    engine::Ref<engine::Transform> frontForcePoint;
    engine::Ref<engine::Transform> rearForcePoint;
    engine::Ref<engine::Transform> no2ForceDirection;
    std::shared_ptr<const Setting::CarSetting> carSetting;
};

} // namespace Game::Car
