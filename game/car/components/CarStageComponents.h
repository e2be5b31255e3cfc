#pragma once

// The small components of the ready and boost stages: they hold the car on the start line or on
// its lane, stop a bottomed-out car sinking, keep the wheel views on their springs and turning, and
// keep the camera's target under the car.

#include "game/car/CarEntity.h"
#include "game/entity/SpecificEntityComponentBase.h"
#include "game/util/GameLayerMask.h"
#include "platform/engine/Ref.h"
#include "platform/math/Vector3.h"

#include <span>
#include <vector>

namespace engine {
class Transform;
}
namespace Game::Car::Wheels {
class WheelController;
}

namespace Game::Car {

// Holds the car on the start line while its suspension settles: every physics step the body keeps
// the x and z it had on attach (y is free) and loses its spin about world up.
class CarFixAtPoint final : public Entity::SpecificEntityComponentBase<CarEntity> {
public:
    static int UniqueId();
    int ID() const override { return UniqueId(); }
    bool NeedFixedUpdate() const override { return true; }
    const math::Vector3& OriginPosition() const { return originPosition; }
    void OnComponentAttach() override;
    void OnEntityFixedUpdate(float elapseSeconds, float realElapseSeconds) override;

private:
    math::Vector3 originPosition;
};

// Keeps the car on its lane during the race: no sideways speed, the x it had on attach, no yaw; it
// can still pitch.
class CarFixInRoad final : public Entity::SpecificEntityComponentBase<CarEntity> {
public:
    static int UniqueId();
    int ID() const override { return UniqueId(); }
    bool NeedFixedUpdate() const override { return true; }
    float FixedPositionX() const { return fixedPositionX; }
    void OnComponentAttach() override;
    void OnEntityFixedUpdate(float elapseSeconds, float realElapseSeconds) override;

private:
    float fixedPositionX = 0.0f;
};

// Stops a bottomed-out car from sinking: the velocity into the blended ground normal of the
// bottomed-out wheels is removed (a car moving away from the ground keeps its velocity).
class CarWheelBottomOutHandle final : public Entity::SpecificEntityComponentBase<CarEntity> {
public:
    static int UniqueId();
    int ID() const override { return UniqueId(); }
    bool NeedFixedUpdate() const override { return true; }
    // The unit blend of ground normals in wheel order: each further one is averaged with the blend
    // so far (with three, the last counts half and the first two a quarter each). Zero for none.
    static math::Vector3 BlendNormals(std::span<const math::Vector3> normals);
    void OnEntityFixedUpdate(float elapseSeconds, float realElapseSeconds) override;

private:
    // The bottomed-out wheels' ground normals of this step; reused, so a step allocates nothing.
    std::vector<math::Vector3> bottomOutNormals;
};

// After every frame's updates puts each wheel view at its controller's spring end and keeps the
// wheels' non-rotating parts level with the world.
class WheelSuspensionViewSync final : public Entity::SpecificEntityComponentBase<CarEntity> {
public:
    static int UniqueId();
    int ID() const override { return UniqueId(); }
    bool NeedLateUpdate() const override { return true; }
    void OnEntityLateUpdate(float elapseSeconds, float realElapseSeconds) override;
};

// Turns the wheel views about their axles with the car's speed, up to maxRotV at maxVelocity.
class CarWheelRotate final : public Entity::SpecificEntityComponentBase<CarEntity> {
public:
    static int UniqueId();
    int ID() const override { return UniqueId(); }
    // deg/s at and above kMaxVelocity (m/s).
    static constexpr float kMaxRotV = 2000.0f;
    static constexpr float kMaxVelocity = 100.0f;
    void OnEntityUpdate(float elapseSeconds, float realElapseSeconds) override;
};

// Makes the camera's target: an empty object named after the car + " camera target".
class CarFocusTargetCreator final : public Entity::SpecificEntityComponentBase<CarEntity> {
public:
    static int UniqueId();
    int ID() const override { return UniqueId(); }
    engine::Transform* Target() const;
    void OnComponentAttach() override;
    void OnComponentDetach() override;

private:
    engine::Ref<engine::Transform> target;
};

// Keeps the camera's target on the ground below the car: a ray from 10 m above the car straight
// down, at most 1000 m, against RayMask(); on no hit, at the car itself. The updaters share this
// class's ID, so a car holds one of them.
class CarFocusTargetUpdater : public Entity::SpecificEntityComponentBase<CarEntity> {
public:
    static int UniqueId();
    int ID() const final { return UniqueId(); }
    // The creator's target, or null without a creator.
    engine::Transform* Target() const;
    void OnEntityUpdate(float elapseSeconds, float realElapseSeconds) override;

protected:
    virtual int RayMask() const = 0;
};

// On the start line and the road: the Road layer (mask 128).
class CarFocusTargetUpdaterWhenReady final : public CarFocusTargetUpdater {
protected:
    int RayMask() const override { return Utility::GameLayerMask::Road; }
};

// On a water level: the Water and Road layers (mask 144), so the camera follows the surface.
class CarFocusTargetUpdaterWhenInWater final : public CarFocusTargetUpdater {
protected:
    int RayMask() const override { return Utility::GameLayerMask::Water | Utility::GameLayerMask::Road; }
};

} // namespace Game::Car
