#pragma once

#include "platform/math/Vector3.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/QueryTriggerInteraction.h"

namespace physics {

// One ray of a batch run by Physics::RaycastBatch: the closest hit (at most one) along
// from + direction · t for 0 ≤ t ≤ distance, against the layers in layerMask.
//
// A default command (zero direction) yields no hit, so a fixed-size command array can be filled
// only partly: entries never written produce an empty RaycastHit.
struct RaycastCommand {
    // Ray origin, world space.
    math::Vector3 from;
    // Ray direction, world space; any length (it is normalised); zero means "no ray".
    math::Vector3 direction;
    // Metres; infinity is allowed (clamped internally to the extent of the world).
    float distance = __builtin_huge_valf();
    int layerMask = LayerMask::DefaultRaycastLayers;
    QueryTriggerInteraction hitTriggers = QueryTriggerInteraction::UseGlobal;

    constexpr RaycastCommand() = default;
    constexpr RaycastCommand(const math::Vector3& from_, const math::Vector3& direction_,
                             float distance_ = __builtin_huge_valf(),
                             int layerMask_ = LayerMask::DefaultRaycastLayers)
        : from(from_), direction(direction_), distance(distance_), layerMask(layerMask_) {}
};

} // namespace physics
