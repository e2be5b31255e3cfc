#pragma once

namespace Game::Utility {

// The holder for the game's tag names: tag names that code compares are constants here.
struct GameTag {
    // Colliders the car hits without denting or losing parts (the road, the water).
    static constexpr const char* Indeformable = "indeformable";
};

} // namespace Game::Utility
