#pragma once

#include "game/core/System.h"

#include <cstdint>

namespace Game::Race {

// Counts the frames of a race, from the end of the countdown to the evaluation, against a
// stopwatch of real (unscaled) time, for the result form and the race report.
class RaceAverageFPSCounter final : public System<RaceAverageFPSCounter> {
public:
    void OnEnable() override;
    void OnUpdate(float elapseSeconds, float realElapseSeconds) override;

    // Frames per second since the counter started: (frames × 1000) / whole milliseconds, truncated;
    // 0 when no whole millisecond has passed.
    int GetAvgFPS() const;
    // Whole seconds since the counter started, truncated. Stops the stopwatch: later calls answer
    // the same.
    int GetGameTime();

    int FpsCount() const { return fpsCount; }

private:
    friend class Game::SystemBase;
    RaceAverageFPSCounter() = default;

    std::int64_t ElapsedMilliseconds() const;

    int fpsCount = 0;
    // The stopwatch: real seconds at its start, and once stopped the seconds it ran.
    double startRealtime = 0.0;
    double stoppedSeconds = -1.0;
};

} // namespace Game::Race
