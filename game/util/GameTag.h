#pragma once

namespace Game::Utility {

// The holder for the game's tag names. The game compares no tags yet, so it holds none; tag names
// that code needs are added here as constants.
struct GameTag {};

} // namespace Game::Utility
