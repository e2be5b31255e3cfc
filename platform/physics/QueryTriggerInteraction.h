#pragma once

namespace physics {

// Whether a query (raycast, overlap, ray command) reports trigger colliders.
//   UseGlobal  follow Physics::queriesHitTriggers() (false unless the game turns it on)
//   Ignore     never report triggers
//   Collide    report triggers like solid colliders
enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

} // namespace physics
