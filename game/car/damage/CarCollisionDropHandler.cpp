/*
 * Knocks loose parts off a car in hard collisions and takes their physics away again on detach.
 * Attach copies the car's droppable parts into a private list; each hard hit shuffles that list
 * and walks it until enough parts near a contact have come off. DropPartObject turns a part into a
 * free body and enters it in the two dropped lists, which stop a second drop, let the deform
 * handler skip the part and tell detach which bodies to remove. Putting the parts back in place is
 * left to CarPartsReset.
 */
#include "game/car/damage/CarCollisionDropHandler.h"

#include "game/car/damage/CarPartsReset.h"
#include "game/car/damage/DamageHit.h"
#include "game/car/setting/CarSetting.h"
#include "game/core/Framework.h"
#include "game/core/UniqueIdGenerator.h"
#include "game/entity/OnCarCollisionEnterEventArgs.h"
#include "game/entity/OnCarPartDroppedEventArgs.h"
#include "game/util/CommonUtility.h"
#include "game/util/GameLayer.h"
#include "platform/app/EventComponent.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Mesh.h"
#include "platform/engine/MeshFilter.h"
#include "platform/engine/Transform.h"
#include "platform/math/Random.h"
#include "platform/physics/Collision.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Rigidbody.h"

#include <algorithm>

namespace Game::Car {

using GameEvent::OnCarCollisionEnterEventArgs;
using math::Vector3;

namespace {

// The part's collider takes the part's mesh as it is now, dents included, as its hull.
void GiveHullFromMesh(physics::MeshCollider& collider, const engine::GameObject& part) {
    const auto* filter = part.GetComponent<engine::MeshFilter>();
    const engine::Mesh* mesh = filter ? filter->sharedMesh().get() : nullptr;
    // With no geometry to offer, the collider keeps the shape it has.
    if (!mesh || mesh->vertexCount() == 0) return;
    // The collider takes a single triangle list, so those of all submeshes are joined. The indices
    // go in unshifted, as they all refer to the same vertex array.
    std::vector<int> triangles;
    for (int s = 0; s < mesh->subMeshCount(); ++s)
        for (std::uint32_t index : mesh->GetTriangles(s))
            triangles.push_back(static_cast<int>(index));
    collider.SetMesh(mesh->vertices(), triangles);
}

} // namespace

int CarCollisionDropHandler::UniqueId() { return UniqueIdGenerator::Of<CarCollisionDropHandler>(); }

bool CarCollisionDropHandler::IsDropped(const engine::GameObject* partObject) const {
    // Answered first, so that null can't match an entry whose object has since gone.
    if (!partObject) return false;
    return std::any_of(droppedPartObjectSet.begin(), droppedPartObjectSet.end(),
                       [partObject](const auto& dropped) { return dropped.get() == partObject; });
}

void CarCollisionDropHandler::OnComponentAttach() {
    SpecificEntityComponentBase::OnComponentAttach();
    CarEntity* car = specificOwner;
    // Must be attached while every part is still on the car, because it records the places it will
    // later restore.
    if (!car->ContainComponent(CarPartsReset::UniqueId())) AddEntityComponent(new CarPartsReset());
    // A copy, since shuffling reorders it; the car's own list keeps its order.
    shuffledDroppableObjects = car->DroppablePartsObjects();
    droppedPartObjectSet.clear();
    droppedPartObjectSet.reserve(shuffledDroppableObjects.size());
    droppedPartsRigidbodies.clear();
    droppedPartsRigidbodies.reserve(shuffledDroppableObjects.size());
    cacheContactPoints.reserve(physics::Collision::kMaxContacts);
    if (auto* events = Framework::EventComponent(); events && !subscribed) {
        events->Subscribe(OnCarCollisionEnterEventArgs::UniqueId(),
                          fw::GameEventHandler::Bind<&CarCollisionDropHandler::OnCarCollisionEnter>(this));
        subscribed = true;
    }
}

void CarCollisionDropHandler::OnComponentDetach() {
    SpecificEntityComponentBase::OnComponentDetach();
    for (const auto& ref : droppedPartsRigidbodies) {
        physics::Rigidbody* body = ref.get();
        // The body may have been destroyed since the drop.
        if (!body) continue;
        body->SetVelocity(Vector3::zero);
        body->SetAngularVelocity(Vector3::zero);
        body->Sleep();
        if (auto* collider = body->gameObject()->GetComponent<physics::MeshCollider>())
            collider->SetEnabled(false);
        // Out of the world now: the destruction waits for the end of the frame, and by then the
        // parts reset has put the part back under the car's own body.
        body->SetEnabled(false);
        engine::Object::Destroy(body);
    }
    droppedPartsRigidbodies.clear();
    // Emptied so that the parts can drop again after the next attach.
    droppedPartObjectSet.clear();
    if (auto* events = Framework::EventComponent(); events && subscribed)
        events->Unsubscribe(OnCarCollisionEnterEventArgs::UniqueId(),
                            fw::GameEventHandler::Bind<&CarCollisionDropHandler::OnCarCollisionEnter>(this));
    subscribed = false;
}

void CarCollisionDropHandler::OnCarCollisionEnter(const void* sender, fw::GameEventArgs& e) {
    auto* args = OnCarCollisionEnterEventArgs::From(e);
    if (!args || !Available() || sender != static_cast<const void*>(specificOwner)) return;
    HandleCollision(args->collision);
}

// Say the count is 2 and the shuffled order is C, A, D, B. C is too far from every contact and
// stays, A and D are in reach and drop, and the loop ends before B. When too few parts are in
// reach, fewer than the count drop.
void CarCollisionDropHandler::HandleCollision(const physics::Collision& collision) {
    CarEntity* car = specificOwner;
    if (!car) return;
    const auto& damage = car->CarSetting().DamageProperty();
    if (!IsHardHit(collision, damage.DropPartMinCollideSpeed())) return;
    const int count =
        math::Random::Range(damage.DropPartMinCountByCollide(), damage.DropPartMaxCountByCollide());
    // Reshuffled for each hard hit, so the parts early in the car's list aren't favoured.
    Utility::CommonUtility::ShuffleArray(shuffledDroppableObjects, 0);
    const float maxDistance = damage.DropPartMaxDistanceToCollisionCenter();
    int dropped = 0;
    for (const auto& ref : shuffledDroppableObjects) {
        engine::GameObject* part = ref.get();
        // This also jumps past the count check at the end of the loop, so a part that is gone
        // already doesn't use up the one look a count of 0 allows.
        if (!part || IsDropped(part)) continue;
        collision.GetContacts(cacheContactPoints);
        // The distance is measured from the part's transform position, not from its surface, so a
        // large part can be touched and still be out of reach.
        const Vector3 at = part->transform()->position();
        for (const physics::ContactPoint& contact : cacheContactPoints) {
            if (Vector3::Distance(contact.point, at) <= maxDistance) {
                DropPartObject(part);
                ++dropped;
                // One contact in reach is enough; this leaves only the contact loop, and without
                // it the part could be counted more than once.
                break;
            }
        }
        // Compared after each part looked at, so at least one is looked at even when the count is 0.
        if (dropped >= count) break;
    }
}

// Public, so it repeats the null and already-dropped checks instead of relying on HandleCollision.
void CarCollisionDropHandler::DropPartObject(engine::GameObject* partObject) {
    if (!partObject || IsDropped(partObject)) return;
    auto* body = partObject->GetComponent<physics::Rigidbody>();
    // A body the last race's clean-up is destroying (the car shown again within the same frame)
    // would be gone at the end of the frame: the part gets a new one.
    if (!body || body->IsDestroying()) body = partObject->AddComponent<physics::Rigidbody>();
    // A body that was already on the part may be switched off.
    body->SetEnabled(true);
    body->SetInterpolation(physics::RigidbodyInterpolation::Interpolate);
    const physics::Rigidbody* carBody = specificOwner ? specificOwner->Rigidbody() : nullptr;
    const Vector3 carVelocity = carBody ? carBody->velocity() : Vector3::zero;
    // Only a downward speed is cut: (3, -2, 20) becomes (3, 0, 20), while (3, 1.5, 20) stays as it
    // is.
    body->SetVelocity({carVelocity.x, std::max(0.0f, carVelocity.y), carVelocity.z});
    // VelocityChange ignores the mass, so light and heavy parts get spins from the same range.
    body->AddTorque({math::Random::Range(0.0f, 360.0f), math::Random::Range(0.0f, 360.0f),
                     math::Random::Range(0.0f, 360.0f)},
                    physics::ForceMode::VelocityChange);
    droppedPartsRigidbodies.emplace_back(body);
    // From here on IsDropped is true for the part, so neither a later hit nor a direct call can
    // drop it again.
    droppedPartObjectSet.emplace_back(partObject);
    // Without a parent the part no longer follows the car's transform; the true keeps it where it
    // is in the world.
    partObject->transform()->SetParent(nullptr, true);
    partObject->SetLayer(Utility::GameLayer::Default);
    if (auto* collider = partObject->GetComponent<physics::MeshCollider>()) {
        // Done before the collider is switched on, so it starts with the part's present shape.
        GiveHullFromMesh(*collider, *partObject);
        collider->SetEnabled(true);
    }
    // For the sound of the part coming off.
    if (auto* events = Framework::EventComponent())
        events->Fire(this, GameEvent::OnCarPartDroppedEventArgs::Create());
}

} // namespace Game::Car
