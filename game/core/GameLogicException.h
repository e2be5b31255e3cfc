#pragma once

#include <stdexcept>
#include <string>

namespace Game {

// The exception of the game's own consistency checks: states that should not occur, with fixed
// message texts.
class GameLogicException : public std::runtime_error {
public:
    explicit GameLogicException(const std::string& message) : std::runtime_error(message) {}
    explicit GameLogicException(const char* message) : std::runtime_error(message) {}
};

} // namespace Game
