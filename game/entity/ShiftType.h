#pragma once

namespace Game::Car {

// How a press on the shift gauge is judged. The values are fixed: events and reports carry them.
// Kept here, beside the events that carry it, because game/entity comes before game/car.
enum class ShiftType {
    Good = 0,
    Late = 1,
    Perfect = 2,
    NotReady = 3,
};

} // namespace Game::Car
