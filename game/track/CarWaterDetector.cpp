/*
 * Each physics step tests a box around the car's body volume against the water layer and compares
 * the result with inWater. A change of state swaps the car's force component, and entering also
 * plays the splash and fires the event for its sound. The collider and both heights are refreshed
 * before the swap, so a component attached by it can already read them. Jump events arrive
 * separately and only matter while inWater is false.
 */
#include "game/track/CarWaterDetector.h"

#include "game/car/setting/CarWaterAreaSetting.h"
#include "game/core/Framework.h"
#include "game/core/GameLogicException.h"
#include "game/core/UniqueIdGenerator.h"
#include "game/entity/OnCarEnterWaterEventArgs.h"
#include "game/entity/OnPlayerEnterJumpingArea.h"
#include "game/track/CarForceInWater.h"
#include "game/track/CarWaterJumpAngleLimit.h"
#include "game/track/WaterArea.h"
#include "game/util/CommonUtility.h"
#include "game/util/GameLayerMask.h"
#include "platform/app/EventComponent.h"
#include "platform/engine/ParticleSystem.h"
#include "platform/engine/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"

#include <algorithm>

namespace Game::Car {

int CarWaterDetector::UniqueId() { return UniqueIdGenerator::Of<CarWaterDetector>(); }

physics::BoxCollider* CarWaterDetector::WaterVolumeCollider() const { return waterVolumeCollider.get(); }

void CarWaterDetector::OnComponentAttach() {
    CarWaterComponentBase::OnComponentAttach();
    if (auto* events = Framework::EventComponent()) {
        events->Subscribe(GameEvent::OnPlayerEnterJumpingArea::UniqueId(),
                          fw::GameEventHandler::Bind<&CarWaterDetector::OnPlayerEnterJumpingArea>(this));
        // Remembered so that detaching unsubscribes only what was subscribed; the event component
        // may be absent at either moment.
        subscribed = true;
    }
}

void CarWaterDetector::OnComponentDetach() {
    CarWaterComponentBase::OnComponentDetach();
    if (subscribed) {
        if (auto* events = Framework::EventComponent()) {
            events->Unsubscribe(
                GameEvent::OnPlayerEnterJumpingArea::UniqueId(),
                fw::GameEventHandler::Bind<&CarWaterDetector::OnPlayerEnterJumpingArea>(this));
        }
        subscribed = false;
    }
    // The two heights keep their last values; only the collider and the water state are reset.
    waterVolumeCollider = nullptr;
    inWater = false;
}

// A jump towards the water holds the car's pitch within the platform's limits for the platform's
// time; a later jump's limits replace an earlier one's. In the water a jump means nothing.
void CarWaterDetector::OnPlayerEnterJumpingArea(const void*, fw::GameEventArgs& e) {
    const auto* jump = GameEvent::OnPlayerEnterJumpingArea::From(e);
    if (!jump || inWater || !Available()) return;
    // Runs whether or not a limiter is attached, and comes first because both limiters share one
    // id.
    RemoveEntityComponent(CarWaterJumpAngleLimit::UniqueId());
    AddEntityComponent(new CarWaterJumpAngleLimit(jump->minAngle, jump->maxAngle, jump->constTime));
}

void CarWaterDetector::OnEntityFixedUpdate(float, float) {
    const Level::WaterArea* area = Level::WaterArea::Current();
    engine::Transform* volume = Car() ? Car()->BodyVolumeTransform() : nullptr;
    // Without an area, its setting or a body volume the step ends here, and the water state stays
    // as the last full step left it.
    if (!area || !area->WaterAreaSetting() || !volume) return;
    const Setting::CarWaterAreaSetting& setting = *area->WaterAreaSetting();

    const math::Quaternion rotation = volume->rotation();
    // The box is moved down, not enlarged: with the volume at y 2 and an extension of 0.5 its
    // centre is tested at y 1.5. The half extents take the volume's scale as its full size, which
    // fits a unit cube.
    const math::Vector3 center = volume->position() - math::Vector3::up * setting.WaterDetectSizeYExtension();
    const math::Vector3 halfExtents = volume->lossyScale() * 0.5f;
    auto& found = Utility::CommonUtility::CacheOneColliderArray;
    const int count =
        physics::Physics::OverlapBox(center, halfExtents, rotation, found, Utility::GameLayerMask::Water,
                                     physics::QueryTriggerInteraction::Collide);
    if (count > 0) {
        auto* box = dynamic_cast<physics::BoxCollider*>(found[0]);
        // The array is shared, so the slot is cleared at once and keeps no pointer to this
        // collider.
        found[0] = nullptr;
        if (!box) {
            waterVolumeCollider = nullptr;
            throw GameLogicException("水体积碰撞体只支持BoxCollider");
        }
        waterVolumeCollider = box;
        // With the top of the bounds at 3 and a sinking distance of 1.2, the car counts as fully
        // sunk below 1.8.
        waterSurfaceHeight = box->bounds().max().y;
        completeSinkingHeight = waterSurfaceHeight - setting.DistanceToWaterSurfaceWhenCompleteSinking();
        if (!inWater) EnterWater();
    } else {
        waterVolumeCollider = nullptr;
        if (inWater) LeaveWater();
    }
}

void CarWaterDetector::EnterWater() {
    inWater = true;
    AddEntityComponent(Utility::CommonUtility::CreateComponentFromReferencePool<CarForceInWater>());
    if (engine::ParticleSystem* splash = Level::WaterArea::Current()->WaterSplashFX()) {
        engine::Transform* fx = splash->transform();
        const math::Vector3 car = OwnerTransform()->position();
        // Only x and z follow the car; the effect keeps its own height.
        fx->SetPosition({car.x, fx->position().y, car.z});
        splash->Play(true);
    }
    // The splash's sound: louder the faster the car came down.
    if (auto* events = Framework::EventComponent()) {
        const physics::Rigidbody* body = Car()->CarRigidbody();
        // A vertical speed of -6 gives 6, while a car moving up gives 0.
        const float fall = body ? std::max(-body->velocity().y, 0.0f) : 0.0f;
        events->Fire(this, GameEvent::OnCarEnterWaterEventArgs::Create(fall));
    }
    // The air control goes last, after the water force is attached, so the car is not left without
    // either. A negative id means there is nothing to remove.
    const int airId = Car()->ForceInAirComponentId();
    if (airId >= 0) RemoveEntityComponent(airId);
}

void CarWaterDetector::LeaveWater() {
    // Same order as on entering: the new control is attached before the old one is removed.
    if (EntityComponentBase* air = Car()->CreateForceInAir()) AddEntityComponent(air);
    inWater = false;
    RemoveEntityComponent(CarForceInWater::UniqueId());
}

} // namespace Game::Car
