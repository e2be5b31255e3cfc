#pragma once

namespace physics {

// Surface response of a collider. Where two colliders touch, the contact uses the average of their
// dynamic frictions and the average of their bouncinesses.
struct PhysicMaterial {
    // Coulomb friction coefficient (0 = ice, about 1 = rubber on dry asphalt). The solver has one
    // coefficient per contact and uses this one for both sticking and sliding.
    float dynamicFriction = 0.6f;
    // Kept with the material for data written by tools; the solver does not read it.
    float staticFriction = 0.6f;
    // Restitution 0..1: 0 = no bounce, 1 = the contact speed is kept.
    float bounciness = 0.0f;
};

} // namespace physics
