#pragma once

#include <cstdint>

namespace engine {
class FieldVisitor;
}

namespace Game::Car::Setting {

// When a collision dents the body and how many parts it knocks off.
class CarDamageProperty {
public:
    // Least relative collision speed that dents the body, m/s.
    float CollideMeshDeformMinCollideSpeed() const { return collideMeshDeformMinCollideSpeed; }
    // Radius around a contact point within which vertices move, m.
    float CollideMeshDeformRadius() const { return collideMeshDeformRadius; }
    // Largest displacement of a vertex at the contact point, m.
    float CollideMeshDeformMaxReplacement() const { return collideMeshDeformMaxReplacement; }
    // Least relative collision speed that knocks parts off, m/s.
    float DropPartMinCollideSpeed() const { return dropPartMinCollideSpeed; }
    // Least and greatest (inclusive) number of parts one collision may drop.
    std::int32_t DropPartMinCountByCollide() const { return dropPartMinCountByCollide; }
    std::int32_t DropPartMaxCountByCollide() const { return dropPartMaxCountByCollide; }
    // A part drops only when a contact point lies within this distance of it, m.
    float DropPartMaxDistanceToCollisionCenter() const { return dropPartMaxDistanceToCollisionCenter; }

    void Visit(engine::FieldVisitor& visitor);

private:
    float collideMeshDeformMinCollideSpeed = 10.0f;
    float collideMeshDeformRadius = 0.2f;
    float collideMeshDeformMaxReplacement = 0.3f;
    float dropPartMinCollideSpeed = 10.0f;
    std::int32_t dropPartMinCountByCollide = 0;
    std::int32_t dropPartMaxCountByCollide = 0;
    float dropPartMaxDistanceToCollisionCenter = 1.0f;
};

} // namespace Game::Car::Setting
