#pragma once

namespace Game::Car {

// How a press on the shift gauge is judged. The values are fixed: events and reports carry them.
enum class ShiftType {
    Good = 0,
    Late = 1,
    Perfect = 2,
    NotReady = 3,
};

} // namespace Game::Car
