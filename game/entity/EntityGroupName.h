#pragma once

namespace Game::Entity {

// The entity groups of the framework's entity manager, created at start-up.
struct EntityGroupName {
    static constexpr const char* Car = "Car";
    static constexpr const char* Race = "Race";
    static constexpr const char* Camera = "Camera";
};

} // namespace Game::Entity
