#pragma once

namespace Game::Entity {

// Run order of the components on one entity: a lower value runs earlier; equal values keep the
// order of attachment. The values come from one counter in declaration order. Every component of
// this game runs at Common.
class EntityComponentPriority {
public:
    static constexpr int MotorcycleRoadDetector = 0;
    static constexpr int Common = 1;
    static constexpr int BeforeMovement = 2;
    static constexpr int MotorcycleMovement = 3;
    static constexpr int AfterMovement = 4;
    static constexpr int BeforeBodyControl = 5;
    static constexpr int MotorcycleBodyControl = 6;
    static constexpr int AfterBodyControl = 7;
    static constexpr int MotorcyclePreventExceedRoadWidth = 8;
    static constexpr int AfterEverything = 9;
};

} // namespace Game::Entity
