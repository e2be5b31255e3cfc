#pragma once

#include <cstdint>

namespace Game::GameCamera {

// Which of the car's rails a dolly shot rides while the car is driven: the follow camera's or the
// boost camera's. The slow-down shots pick their rail by level type instead.
enum class LevelCameraType : std::uint8_t { FollowCamera = 0, BoostCamera = 1, SlowDownCamera = 2 };

} // namespace Game::GameCamera
