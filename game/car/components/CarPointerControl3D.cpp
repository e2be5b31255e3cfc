/*
 * Judges shifts by a needle that lives in a separate entity, which is requested on attach and
 * arrives through a callback. Until then the judgement is NotReady. Each update first derives the
 * needle's swing rate, then fires an event if the judgement changed, and last places the entity
 * over the car. Detaching expires the token, stops a pending load and hides an entity already
 * taken over.
 */
#include "game/car/components/CarPointerControl3D.h"

#include "game/car/CarPlayerContext.h"
#include "game/car/components/Car3DPointerEntity.h"
#include "game/core/Framework.h"
#include "game/entity/EntityUtility.h"
#include "game/entity/OnEnterShiftingAreaEventArgs.h"
#include "platform/app/EventComponent.h"
#include "platform/engine/Transform.h"
#include "platform/math/Vector3.h"

#include <memory>

namespace Game::Car {

Car3DPointerEntity* CarPointerControl3D::PointerEntity3D() const { return pointerEntity3D.get(); }

void CarPointerControl3D::OnComponentAttach() {
    CarPointerControl::OnComponentAttach();
    shiftType = ShiftType::NotReady;
    hasLastNeedleAngle = false;
    needleRate = 0.0f;
    // The answer comes back through a token this attach owns: once the control is detached (or
    // gone) the token has expired and a late answer only hides what it brings.
    showToken = std::make_shared<char>();
    // The callback holds only a weak copy; a shared one would keep the token alive and the detach
    // would go unnoticed. It tests the token before touching this object, which may no longer
    // exist by then.
    std::weak_ptr<char> token = showToken;
    const int id = Entity::EntityUtility::ShowEntity(
        kPointerEntityAsset, kPointerEntityGroup, [this, token](Entity::GameEntityLogic* logic) {
            if (!token.expired()) {
                loadingId.reset();
                // An entity of another type becomes null in the cast, which leaves the control
                // without a needle and its judgement at NotReady.
                OnPointerEntityShown(dynamic_cast<Car3DPointerEntity*>(logic));
            } else if (logic) {
                Entity::EntityUtility::HideEntity(logic);
            }
        });
    // The answer comes in a later frame and finds the control through its reference.
    if (id >= 0 && !pointerEntity3D) loadingId = id;
}

void CarPointerControl3D::OnPointerEntityShown(Car3DPointerEntity* entity) {
    pointerEntity3D = entity;
    if (entity) entity->SetCar(specificOwner);
}

void CarPointerControl3D::OnComponentDetach() {
    CarPointerControl::OnComponentDetach();
    // Expired before the load is stopped and the entity released, so an answer arriving from here
    // on is hidden instead of being stored in a detached control.
    showToken.reset();
    if (loadingId) Entity::EntityUtility::TryStopEntityLoading(*loadingId);
    loadingId.reset();
    if (Car3DPointerEntity* entity = pointerEntity3D.get()) Entity::EntityUtility::HideEntity(entity);
    pointerEntity3D = nullptr;
}

ShiftType CarPointerControl3D::GetShiftType() const {
    const Car3DPointerEntity* entity = pointerEntity3D.get();
    if (!entity || !entity->IsOn()) return ShiftType::NotReady;
    return JudgeAngle(*entity, entity->PointerAngle());
}

ShiftType CarPointerControl3D::GetShiftTypeAt(float secondsEarlier) const {
    const Car3DPointerEntity* entity = pointerEntity3D.get();
    if (!entity || !entity->IsOn()) return ShiftType::NotReady;
    // At 10 degrees and 90 deg/s, a press 0.1 s earlier is judged at 1 degree; a negative delay
    // looks ahead instead.
    return JudgeAngle(*entity, entity->PointerAngle() - needleRate * secondsEarlier);
}

ShiftType CarPointerControl3D::JudgeAngle(const Car3DPointerEntity& entity, float x) const {
    const auto& perfect = entity.PerfectAngleRange();
    // Perfect is tested before Good, so where the two windows overlap the better judgement wins.
    // Both bounds are exclusive: an angle exactly on the edge of a window lies outside it.
    if (perfect.min < x && x < perfect.max) return ShiftType::Perfect;
    const auto& good = entity.GoodAngleRange();
    if (good.min < x && x < good.max) return ShiftType::Good;
    return ShiftType::Late;
}

void CarPointerControl3D::OnShiftStart(float) {
    if (Car3DPointerEntity* entity = pointerEntity3D.get()) entity->HideAndReShow();
}

void CarPointerControl3D::OnEntityUpdate(float elapseSeconds, float) {
    if (const Car3DPointerEntity* needle = pointerEntity3D.get(); needle && needle->IsOn()) {
        const float angle = needle->PointerAngle();
        // A rate needs two visible updates in a row: 20 and then 23 degrees over 0.02 s give 150
        // deg/s.
        needleRate =
            hasLastNeedleAngle && elapseSeconds > 0.0f ? (angle - lastNeedleAngle) / elapseSeconds : 0.0f;
        lastNeedleAngle = angle;
        hasLastNeedleAngle = true;
    } else {
        // Forgetting the old angle while the needle is hidden keeps the jump to its new place from
        // being taken for a swing when it returns.
        needleRate = 0.0f;
        hasLastNeedleAngle = false;
    }
    // Hiding the needle changes the judgement to NotReady, so that is announced like any other
    // change of area.
    const ShiftType t = GetShiftType();
    if (t != shiftType) {
        if (auto* events = Framework::EventComponent())
            events->Fire(this, GameEvent::OnEnterShiftingAreaEventArgs::Create(t));
    }
    shiftType = t;

    Car3DPointerEntity* entity = pointerEntity3D.get();
    engine::Transform* camera = CarPlayerContext::Get().LevelCameraTransform();
    // Only the placement needs a camera; the rate and the judgement above are already up to date
    // without one.
    if (!entity || !camera) return;
    engine::Transform* pointer = entity->transform();
    // The position is set before the turn, because the direction to the camera depends on where
    // the pointer stands.
    pointer->SetPosition(OwnerTransform()->position() + math::Vector3::up * kPointerHeight);
    pointer->LookAt(*camera);
}

} // namespace Game::Car
