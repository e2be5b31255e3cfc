#pragma once

#include "game/car/FxProperty.h"
#include "game/car/ICarWaterBody.h"
#include "game/entity/GameEntityLogic.h"
#include "platform/engine/Ref.h"
#include "platform/math/Vector3.h"
#include "platform/physics/CollisionListener.h"

#include <array>
#include <memory>
#include <utility>
#include <vector>

namespace engine {
class FieldVisitor;
class GameObject;
class MeshFilter;
class MeshRenderer;
class Transform;
} // namespace engine
namespace fw {
class GameEventArgs;
}
namespace physics {
class Rigidbody;
}
namespace Game::Car::Setting {
class CarSetting;
}
namespace Game::Car::Wheels {
class WheelController;
}
namespace vcam {
class SmoothPath;
}

namespace Game::Car {

// The player's car: a rigid body on four raycast wheels with its force points and tuning. Its
// behaviour comes from the components the race stages attach (GameUtility's stage sets). While
// shown it fires OnCarCollisionEnterEventArgs on every collision of its body and
// OnCarTriggerEnterEventArgs on entering a trigger, and hops on OnPlayerUpgrade.
//
// It carries the rails the level camera's dolly shots ride (Game::GameCamera): their world rotation
// is reset every frame, so they move with the car but never turn with it.
class CarEntity : public Entity::GameEntityLogic, public physics::CollisionListener, public ICarWaterBody {
public:
    // Wheel order everywhere: front-left, front-right, rear-left, rear-right.
    static constexpr int kWheelCount = 4;

    physics::Rigidbody* Rigidbody() const;
    // Where the Perfect-shift lift acts (and the tyre effects).
    engine::Transform* FrontForcePoint() const;
    engine::Transform* RearForcePoint() const;
    // Position and forward axis of the NO2 thrust in the air.
    engine::Transform* No2ForceDirection() const;
    // Never null: a car without its setting reads a fresh one (all defaults).
    const Setting::CarSetting& CarSetting() const;
    // Added once to the body's centre of mass when the entity is created, m in body space.
    const math::Vector3& CenterOfMassOffset() const { return centerOfMassOffset; }
    // Built when the entity is created, in wheel order; entries may be null on a broken template.
    const std::vector<Wheels::WheelController*>& AllWheelControllers() const { return allWheelControllers; }
    const std::vector<engine::Transform*>& AllWheelViewTransforms() const { return allWheelViewTransforms; }
    // The effect objects the shift, NO2 and tyre effects play.
    const FxProperty& CarFX() const { return carFX; }
    // Wheel `index`'s part kept level with the world (a brake calliper); null when it has none.
    engine::Transform* NonRotatePart(int index) const;

    // The body's parts, for the damage components. Entries of the lists may read null on a broken
    // template; the damage code skips them.
    // Parent of the detachable parts: where a knocked-off part is put back.
    engine::Transform* PartsRootTransform() const { return partsRootTransform.get(); }
    // Every part that can be knocked off and must be put back on a restart.
    const std::vector<engine::Ref<engine::GameObject>>& PartsObjects() const { return partsObjects; }
    // Set on the template for the record; nothing reads it.
    const std::vector<engine::Ref<engine::GameObject>>& MainCarPartObjects() const {
        return mainCarPartObjects;
    }
    // The parts a hard hit may knock off.
    const std::vector<engine::Ref<engine::GameObject>>& DroppablePartsObjects() const {
        return droppablePartsObjects;
    }
    // The panels that collisions dent, with their renderers at the same index.
    const std::vector<engine::Ref<engine::MeshFilter>>& DeformablePartsMeshFilters() const {
        return deformablePartsMeshFilters;
    }
    const std::vector<engine::Ref<engine::MeshRenderer>>& DeformablePartsMeshRenderers() const {
        return deformablePartsMeshRenderers;
    }

    // What the water needs of the car.
    physics::Rigidbody* CarRigidbody() const override { return Rigidbody(); }
    engine::Transform* BodyVolumeTransform() const override;
    engine::Transform* FrontBuoyancyForcePoint() const override;
    engine::Transform* RearBuoyancyForcePoint() const override;
    // The NO2 consumer's live flag; false without one.
    bool IsNo2Using() const override;
    // A new CarForceInAir and its ID.
    Entity::EntityComponentBase* CreateForceInAir() const override;
    int ForceInAirComponentId() const override;
    // The effect record's exhaust smoke (its non-null entries, as of the last show).
    std::span<engine::ParticleSystem* const> ExhaustSmoke() const override { return exhaustSmokeView; }
    engine::Transform* LeftRearNonRotatePart() const override { return NonRotatePart(2); }
    engine::Transform* RightRearNonRotatePart() const override { return NonRotatePart(3); }

    // The camera rails and the evaluation shot's look-at anchor (read by the level camera). On every
    // show the evaluation path and the anchor come back under the car, at its origin, since the
    // evaluation shot leaves them behind on the camera rig.
    vcam::SmoothPath* FollowCameraPath() const;
    vcam::SmoothPath* BoostCameraPath() const;
    vcam::SmoothPath* SlowDownCameraPath() const;
    vcam::SmoothPath* AirSlowDownCameraPath() const;
    vcam::SmoothPath* SlopeDownCameraPath() const;
    vcam::SmoothPath* EvaluationCameraPath() const;
    engine::Transform* LookAtPoint() const;
    void SetCameraPaths(vcam::SmoothPath* follow, vcam::SmoothPath* boost, vcam::SmoothPath* slowDown,
                        vcam::SmoothPath* airSlowDown, vcam::SmoothPath* slopeDown,
                        vcam::SmoothPath* evaluation, engine::Transform* lookAtPoint);

    // For code that assembles a car without a template (tests, tools); before the entity is created.
    void SetRigidbody(physics::Rigidbody* body);
    void SetFrontForcePoint(engine::Transform* point);
    void SetRearForcePoint(engine::Transform* point);
    void SetNo2ForceDirection(engine::Transform* point);
    void SetWaterPoints(engine::Transform* bodyVolume, engine::Transform* frontBuoyancy,
                        engine::Transform* rearBuoyancy);
    void SetCarSetting(std::shared_ptr<const Setting::CarSetting> setting) {
        carSetting = std::move(setting);
    }
    void SetCenterOfMassOffset(const math::Vector3& offset) { centerOfMassOffset = offset; }
    void SetCarFX(FxProperty fx) { carFX = std::move(fx); }
    // Where the distance sign stands when the car has come to rest (its local position is the
    // offset from the car); null on a template without one.
    engine::Transform* DistanceShowPosition() const { return distanceShowPosition.get(); }
    void SetDistanceShowPosition(engine::Transform* anchor) { distanceShowPosition = anchor; }
    void SetWheel(int index, Wheels::WheelController* controller, engine::Transform* view,
                  engine::Transform* nonRotatePart = nullptr);
    // The part lists as a template sets them: `parts` are both the parts put back on a restart and
    // the droppable ones; every panel is a MeshFilter with its MeshRenderer on the same object.
    void SetPartLists(engine::Transform* partsRoot, std::vector<engine::Ref<engine::GameObject>> parts,
                      std::vector<engine::Ref<engine::GameObject>> droppable,
                      std::vector<engine::Ref<engine::MeshFilter>> deformableFilters,
                      std::vector<engine::Ref<engine::MeshRenderer>> deformableRenderers);

    // Fields: "rigidbody", "centerOfMassOffset", "bodyVolumeTransform", "frontForcePoint",
    // "rearForcePoint", "frontBuoyancyForcePoint", "rearBuoyancyForcePoint", "no2ForceDirection", the four
    // "...WheelController", "...WheelViewTransform" and
    // "...NonRotatePart" (front left, front right, rear left, rear right), "partsRootTransform",
    // "partsObjects", "mainCarPartObjects", "droppablePartsObjects", "deformablePartsMeshFilters",
    // "deformablePartsMeshRenderers", "distanceShowPosition", "carSetting", the six "...CameraPath",
    // "LookAtPoint" and "carFX".
    void Visit(engine::FieldVisitor& visitor) override;

    void OnInit(const fw::UserData& userData) override;
    void OnShow(const fw::UserData& userData) override;
    void OnHide(bool isShutdown, const fw::UserData& userData) override;
    // The components, then the camera rails' world rotation back to identity.
    void OnUpdate(float elapseSeconds, float realElapseSeconds) override;

    void OnCollisionEnter(const physics::Collision& collision) override;
    void OnTriggerEnter(physics::Collider* other) override;

private:
    void OnPlayerUpgrade(const void* sender, fw::GameEventArgs& e);

    engine::Ref<physics::Rigidbody> rigidbody;
    math::Vector3 centerOfMassOffset;
    engine::Ref<engine::Transform> bodyVolumeTransform;
    engine::Ref<engine::Transform> frontForcePoint;
    engine::Ref<engine::Transform> rearForcePoint;
    engine::Ref<engine::Transform> frontBuoyancyForcePoint;
    engine::Ref<engine::Transform> rearBuoyancyForcePoint;
    engine::Ref<engine::Transform> no2ForceDirection;
    engine::Ref<engine::Transform> distanceShowPosition;
    std::array<engine::Ref<Wheels::WheelController>, kWheelCount> wheelControllers;
    std::array<engine::Ref<engine::Transform>, kWheelCount> wheelViewTransforms;
    std::array<engine::Ref<engine::Transform>, kWheelCount> nonRotateParts;
    std::vector<Wheels::WheelController*> allWheelControllers;
    std::vector<engine::Transform*> allWheelViewTransforms;
    engine::Ref<engine::Transform> partsRootTransform;
    std::vector<engine::Ref<engine::GameObject>> partsObjects;
    std::vector<engine::Ref<engine::GameObject>> mainCarPartObjects;
    std::vector<engine::Ref<engine::GameObject>> droppablePartsObjects;
    std::vector<engine::Ref<engine::MeshFilter>> deformablePartsMeshFilters;
    std::vector<engine::Ref<engine::MeshRenderer>> deformablePartsMeshRenderers;
    std::shared_ptr<const Setting::CarSetting> carSetting;
    // Follow, boost, slow-down (water), air slow-down, slope-down, evaluation.
    std::array<engine::Ref<vcam::SmoothPath>, 6> cameraPaths;
    engine::Ref<engine::Transform> lookAtPoint;
    FxProperty carFX;
    std::vector<engine::ParticleSystem*> exhaustSmokeView;
    bool subscribed = false;
};

} // namespace Game::Car
