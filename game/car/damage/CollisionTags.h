#pragma once

namespace physics {
class Collision;
}

namespace Game::Car {

// The other collider of the collision carries the tag "indeformable": the damage components ignore
// it. A collider already gone counts as deformable.
bool IsIndeformable(const physics::Collision& collision);

} // namespace Game::Car
