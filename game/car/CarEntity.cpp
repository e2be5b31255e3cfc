/*
 * Ties the references set on a car template to the running entity. Visit or the setters fill the
 * references first; OnInit then builds the plain wheel lists from them and shifts the centre of
 * mass. Each show clears the leftovers of the last run and subscribes to the upgrade event, and
 * hiding ends that subscription. In between, OnUpdate levels the camera rails, and the physics
 * callbacks are passed on as events. Wheels and rails live in arrays whose index carries the
 * meaning, so the name tables, setters and getters must all keep the same order.
 */
#include "game/car/CarEntity.h"

#include "game/car/components/CarForceInAir.h"
#include "game/car/components/CarNo2Consumer.h"
#include "game/car/setting/CarSetting.h"
#include "game/car/wheels/WheelController.h"
#include "game/core/Framework.h"
#include "game/entity/OnCarCollisionEnterEventArgs.h"
#include "game/entity/OnCarTriggerEnterEventArgs.h"
#include "game/entity/OnPlayerUpgrade.h"
#include "game/util/CommonUtility.h"
#include "platform/app/EventComponent.h"
#include "platform/engine/FieldVisitor.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/MeshFilter.h"
#include "platform/engine/MeshRenderer.h"
#include "platform/engine/ParticleSystem.h"
#include "platform/engine/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vcam/SmoothPath.h"

namespace Game::Car {

namespace {
// m/s straight up: the car's little hop on the upgrade screen.
constexpr float kUpgradeHop = 3.0f;
// Visit pairs these names with the wheel arrays by index, so entry 0 is the front-left wheel in
// all three tables.
constexpr const char* kControllerFields[CarEntity::kWheelCount] = {
    "frontLeftWheelController", "frontRightWheelController", "rearLeftWheelController",
    "rearRightWheelController"};
constexpr const char* kViewFields[CarEntity::kWheelCount] = {
    "frontLeftWheelViewTransform", "frontRightWheelViewTransform", "rearLeftWheelViewTransform",
    "rearRightWheelViewTransform"};
// The side comes first in these names, but the order is the same: front pair, then rear pair, left
// before right.
constexpr const char* kPartFields[CarEntity::kWheelCount] = {
    "leftFrontNonRotatePart", "rightFrontNonRotatePart", "leftRearNonRotatePart", "rightRearNonRotatePart"};
// Same order as the list in SetCameraPaths and the indices in the path getters; moving one entry
// means moving it in all three places.
constexpr const char* kCameraPathFields[6] = {"followCameraPath",    "boostCameraPath",
                                              "slowDownCameraPath",  "airSlowDownCameraPath",
                                              "slopeDownCameraPath", "evaluationCameraPath"};
constexpr std::size_t kEvaluationPath = 5;

// Back under the car at its origin, wherever the evaluation shot left it.
void ReattachToCar(engine::Transform* part, engine::Transform* car) {
    if (!part || !car) return;
    // The parent goes first, so that the zero position below is measured from the car. The other
    // way round, the part would be zeroed against its old parent.
    part->SetParent(car, true);
    part->SetLocalPosition(math::Vector3::zero);
}
} // namespace

physics::Rigidbody* CarEntity::Rigidbody() const { return rigidbody.get(); }
engine::Transform* CarEntity::FrontForcePoint() const { return frontForcePoint.get(); }
engine::Transform* CarEntity::RearForcePoint() const { return rearForcePoint.get(); }
engine::Transform* CarEntity::No2ForceDirection() const { return no2ForceDirection.get(); }
engine::Transform* CarEntity::NonRotatePart(int index) const {
    // The range is tested before the cast, since -1 turned into std::size_t would become a huge
    // index. Both -1 and 4 give null.
    return index >= 0 && index < kWheelCount ? nonRotateParts[static_cast<std::size_t>(index)].get()
                                             : nullptr;
}
engine::Transform* CarEntity::BodyVolumeTransform() const { return bodyVolumeTransform.get(); }
engine::Transform* CarEntity::FrontBuoyancyForcePoint() const { return frontBuoyancyForcePoint.get(); }
engine::Transform* CarEntity::RearBuoyancyForcePoint() const { return rearBuoyancyForcePoint.get(); }
bool CarEntity::IsNo2Using() const {
    // Looked up on every call instead of being cached, so the answer follows the component as it
    // is attached or removed.
    const auto* consumer = GetComponent<CarNo2Consumer>(CarNo2Consumer::UniqueId());
    return consumer && consumer->IsNO2On();
}
// Must build the same type whose ID ForceInAirComponentId returns, because callers see only the
// base class and that ID.
Entity::EntityComponentBase* CarEntity::CreateForceInAir() const {
    return Utility::CommonUtility::CreateComponentFromReferencePool<CarForceInAir>();
}
int CarEntity::ForceInAirComponentId() const { return CarForceInAir::UniqueId(); }
void CarEntity::SetWaterPoints(engine::Transform* bodyVolume, engine::Transform* frontBuoyancy,
                               engine::Transform* rearBuoyancy) {
    bodyVolumeTransform = bodyVolume;
    frontBuoyancyForcePoint = frontBuoyancy;
    rearBuoyancyForcePoint = rearBuoyancy;
}
void CarEntity::SetRigidbody(physics::Rigidbody* body) { rigidbody = body; }
void CarEntity::SetFrontForcePoint(engine::Transform* point) { frontForcePoint = point; }
void CarEntity::SetRearForcePoint(engine::Transform* point) { rearForcePoint = point; }
void CarEntity::SetNo2ForceDirection(engine::Transform* point) { no2ForceDirection = point; }

void CarEntity::SetPartLists(engine::Transform* partsRoot, std::vector<engine::Ref<engine::GameObject>> parts,
                             std::vector<engine::Ref<engine::GameObject>> droppable,
                             std::vector<engine::Ref<engine::MeshFilter>> deformableFilters,
                             std::vector<engine::Ref<engine::MeshRenderer>> deformableRenderers) {
    // Each list is replaced whole, not added to; mainCarPartObjects keeps what it had.
    partsRootTransform = partsRoot;
    partsObjects = std::move(parts);
    droppablePartsObjects = std::move(droppable);
    deformablePartsMeshFilters = std::move(deformableFilters);
    deformablePartsMeshRenderers = std::move(deformableRenderers);
}

void CarEntity::SetWheel(int index, Wheels::WheelController* controller, engine::Transform* view,
                         engine::Transform* nonRotatePart) {
    // A bad index is ignored. Otherwise all three entries are overwritten, so leaving out the
    // non-rotating part clears an earlier one. The lists built in OnInit are not refreshed here,
    // which is why the wheels have to be set before it.
    if (index < 0 || index >= kWheelCount) return;
    const auto i = static_cast<std::size_t>(index);
    wheelControllers[i] = controller;
    wheelViewTransforms[i] = view;
    nonRotateParts[i] = nonRotatePart;
}

vcam::SmoothPath* CarEntity::FollowCameraPath() const { return cameraPaths[0].get(); }
vcam::SmoothPath* CarEntity::BoostCameraPath() const { return cameraPaths[1].get(); }
vcam::SmoothPath* CarEntity::SlowDownCameraPath() const { return cameraPaths[2].get(); }
vcam::SmoothPath* CarEntity::AirSlowDownCameraPath() const { return cameraPaths[3].get(); }
vcam::SmoothPath* CarEntity::SlopeDownCameraPath() const { return cameraPaths[4].get(); }
vcam::SmoothPath* CarEntity::EvaluationCameraPath() const { return cameraPaths[kEvaluationPath].get(); }
engine::Transform* CarEntity::LookAtPoint() const { return lookAtPoint.get(); }

void CarEntity::SetCameraPaths(vcam::SmoothPath* follow, vcam::SmoothPath* boost, vcam::SmoothPath* slowDown,
                               vcam::SmoothPath* airSlowDown, vcam::SmoothPath* slopeDown,
                               vcam::SmoothPath* evaluation, engine::Transform* lookAt) {
    // The position in this list is the index the getters above read: follow is 0, evaluation is 5.
    cameraPaths = {follow, boost, slowDown, airSlowDown, slopeDown, evaluation};
    lookAtPoint = lookAt;
}

const Setting::CarSetting& CarEntity::CarSetting() const {
    // One default object shared by every car without a setting. Being static, it outlives the
    // call, so the returned reference stays valid.
    static const Setting::CarSetting fresh;
    return carSetting ? *carSetting : fresh;
}

void CarEntity::OnInit(const fw::UserData& userData) {
    GameEntityLogic::OnInit(userData);
    // Cleared first, so that a further init rebuilds four entries and does not grow the lists to
    // eight.
    allWheelControllers.clear();
    allWheelViewTransforms.clear();
    for (std::size_t i = 0; i < kWheelCount; ++i) {
        // A null wheel is still pushed: skipping it would shift the later ones, and index 2 would
        // no longer be the rear-left wheel.
        allWheelControllers.push_back(wheelControllers[i].get());
        allWheelViewTransforms.push_back(wheelViewTransforms[i].get());
    }
    // Adds to the body's current centre, so it has to run just once per body. A height of 0.5 with
    // an offset of -0.2 becomes 0.3; a second pass would make it 0.1.
    if (physics::Rigidbody* body = rigidbody.get())
        body->SetCenterOfMass(body->centerOfMass() + centerOfMassOffset);
}

void CarEntity::OnShow(const fw::UserData& userData) {
    GameEntityLogic::OnShow(userData);
    // A car shown again must not carry on with the speed it had when it was hidden.
    if (physics::Rigidbody* body = rigidbody.get()) body->SetVelocity(math::Vector3::zero);
    // Rebuilt on each show without the null entries. ExhaustSmoke hands out a span over this
    // vector, so a span taken before a show must not be used after it.
    exhaustSmokeView.clear();
    for (const auto& smoke : carFX.exhaustSmoke)
        if (engine::ParticleSystem* system = smoke.get()) exhaustSmokeView.push_back(system);
    engine::Transform* self = CachedTransform();
    if (vcam::SmoothPath* path = cameraPaths[kEvaluationPath].get()) ReattachToCar(path->transform(), self);
    ReattachToCar(lookAtPoint.get(), self);
    // The flag keeps repeated shows down to one subscription. Without an event component it stays
    // false, so the next show tries again.
    if (auto* events = Framework::EventComponent(); events && !subscribed) {
        events->Subscribe(GameEvent::OnPlayerUpgrade::UniqueId(),
                          fw::GameEventHandler::Bind<&CarEntity::OnPlayerUpgrade>(this));
        subscribed = true;
    }
}

void CarEntity::OnHide(bool isShutdown, const fw::UserData& userData) {
    GameEntityLogic::OnHide(isShutdown, userData);
    // Undoes only what OnShow subscribed, with the same method and object bound. The flag is
    // cleared even when the event component is already gone, so that the next show can subscribe
    // anew.
    if (auto* events = Framework::EventComponent(); events && subscribed)
        events->Unsubscribe(GameEvent::OnPlayerUpgrade::UniqueId(),
                            fw::GameEventHandler::Bind<&CarEntity::OnPlayerUpgrade>(this));
    subscribed = false;
}

void CarEntity::OnUpdate(float elapseSeconds, float realElapseSeconds) {
    GameEntityLogic::OnUpdate(elapseSeconds, realElapseSeconds);
    // Runs after the base update and in every frame, because a rail parented to the car takes on
    // the car's turn again as soon as it moves. This sets the world rotation, and missing rails
    // are skipped.
    for (const auto& path : cameraPaths)
        if (vcam::SmoothPath* p = path.get()) p->transform()->SetRotation(math::Quaternion::identity);
}

void CarEntity::OnPlayerUpgrade(const void*, fw::GameEventArgs&) {
    // VelocityChange leaves the mass out, so light and heavy cars hop alike. The hop adds to the
    // present speed: a car rising at 1 m/s goes on at 4.
    if (physics::Rigidbody* body = rigidbody.get())
        body->AddForce(math::Vector3::up * kUpgradeHop, physics::ForceMode::VelocityChange);
}

void CarEntity::OnCollisionEnter(const physics::Collision& collision) {
    // The car passes itself as the sender, which lets a handler tell whose collision it was. With
    // no event component the hit is dropped.
    if (auto* events = Framework::EventComponent())
        events->Fire(this, GameEvent::OnCarCollisionEnterEventArgs::Create(collision));
}

void CarEntity::OnTriggerEnter(physics::Collider* other) {
    if (auto* events = Framework::EventComponent())
        events->Fire(this,
                     GameEvent::OnCarTriggerEnterEventArgs::Create(engine::Ref<physics::Collider>(other)));
}

void CarEntity::Visit(engine::FieldVisitor& v) {
    // The base class's fields come first. The names below are the keys the visitor sees, so
    // renaming one also means renaming it in the templates.
    GameEntityLogic::Visit(v);
    v.Field("rigidbody", rigidbody);
    v.Field("centerOfMassOffset", centerOfMassOffset);
    v.Field("bodyVolumeTransform", bodyVolumeTransform);
    v.Field("frontForcePoint", frontForcePoint);
    v.Field("rearForcePoint", rearForcePoint);
    v.Field("frontBuoyancyForcePoint", frontBuoyancyForcePoint);
    v.Field("rearBuoyancyForcePoint", rearBuoyancyForcePoint);
    v.Field("no2ForceDirection", no2ForceDirection);
    for (std::size_t i = 0; i < kWheelCount; ++i)
        v.Field(kControllerFields[i], wheelControllers[i]);
    for (std::size_t i = 0; i < kWheelCount; ++i)
        v.Field(kViewFields[i], wheelViewTransforms[i]);
    for (std::size_t i = 0; i < kWheelCount; ++i)
        v.Field(kPartFields[i], nonRotateParts[i]);
    v.Field("partsRootTransform", partsRootTransform);
    v.Field("partsObjects", partsObjects);
    v.Field("mainCarPartObjects", mainCarPartObjects);
    v.Field("droppablePartsObjects", droppablePartsObjects);
    v.Field("deformablePartsMeshFilters", deformablePartsMeshFilters);
    v.Field("deformablePartsMeshRenderers", deformablePartsMeshRenderers);
    v.Field("distanceShowPosition", distanceShowPosition);
    v.Field("carSetting", carSetting);
    // Bounded by the array's size, so kCameraPathFields needs a name for each path.
    for (std::size_t i = 0; i < cameraPaths.size(); ++i)
        v.Field(kCameraPathFields[i], cameraPaths[i]);
    v.Field("LookAtPoint", lookAtPoint);
    v.Field("carFX", carFX);
}

} // namespace Game::Car
