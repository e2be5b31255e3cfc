#pragma once

namespace physics {
class Collision;
}

namespace Game::Car {

// The other collider of the collision carries the tag "indeformable": the damage components ignore
// it. A collider already gone counts as deformable.
bool IsIndeformable(const physics::Collision& collision);

// A hit the damage components act on: not against an "indeformable" collider, and with a relative
// speed of at least `minSpeed` m/s (exactly the threshold counts).
bool IsHardHit(const physics::Collision& collision, float minSpeed);

} // namespace Game::Car
