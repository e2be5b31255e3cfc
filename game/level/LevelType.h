#pragma once

namespace Game::Level {

// What the car coasts through after the acceleration stretch.
enum class LevelType { Water = 0, Slope = 1, Air = 2 };

} // namespace Game::Level
