/*
 * Takes a snapshot of the local transforms and parents of a set of bodies and later restores it.
 * RecordRigidbodies rebuilds five parallel lists, ResetRigidbodies walks them by index, and Visit
 * exposes the same lists to a field visitor. A reset without a recorded or loaded snapshot does
 * nothing.
 */
#include "game/car/damage/RigidbodiesHandle.h"

#include "platform/engine/FieldVisitor.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/physics/Rigidbody.h"

#include <algorithm>

namespace Game::Car {

void RigidbodiesHandle::RecordRigidbodies(std::vector<engine::Ref<physics::Rigidbody>> content) {
    // A new recording replaces the previous one completely.
    rigidbodies = std::move(content);
    originPositions.clear();
    originRotations.clear();
    originLocalScales.clear();
    originParents.clear();
    for (const auto& ref : rigidbodies) {
        const physics::Rigidbody* body = ref.get();
        const engine::Transform* t = body ? body->transform() : nullptr;
        // A missing body still gets placeholder entries, because skipping it would shift the index
        // of every later body.
        originPositions.push_back(t ? t->localPosition() : math::Vector3::zero);
        originRotations.push_back(t ? t->localRotation() : math::Quaternion::identity);
        originLocalScales.push_back(t ? t->localScale() : math::Vector3::one);
        originParents.emplace_back(t ? t->parent() : nullptr);
    }
}

void RigidbodiesHandle::ResetRigidbodies(bool enableKinematic,
                                         physics::RigidbodyInterpolation interpolation) {
    // Visit handles each list separately, so their lengths may differ; the shortest one bounds the
    // loop.
    const std::size_t count = std::min({rigidbodies.size(), originPositions.size(), originRotations.size(),
                                        originLocalScales.size(), originParents.size()});
    for (std::size_t i = 0; i < count; ++i) {
        physics::Rigidbody* body = rigidbodies[i].get();
        engine::Transform* t = body ? body->transform() : nullptr;
        if (!t) continue;
        // The parent is set first, since the local values that follow are measured against it.
        t->SetParent(originParents[i].get(), false);
        t->SetLocalPosition(originPositions[i]);
        t->SetLocalRotation(originRotations[i]);
        t->SetLocalScale(originLocalScales[i]);
        // Motion is cleared before the body is put to sleep, so it has no old speed to resume when
        // it wakes.
        body->SetVelocity(math::Vector3::zero);
        body->SetAngularVelocity(math::Vector3::zero);
        body->Sleep();
        body->SetIsKinematic(enableKinematic);
        body->SetInterpolation(interpolation);
    }
}

void RigidbodiesHandle::Visit(engine::FieldVisitor& v) {
    v.Field("rigidbodies", rigidbodies);
    v.Field("originPositions", originPositions);
    v.Field("originRotations", originRotations);
    v.Field("originLocalScales", originLocalScales);
    v.Field("originParents", originParents);
}

} // namespace Game::Car
