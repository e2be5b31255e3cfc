/*
 * Updates only add to a frame count; the elapsed time is worked out on demand from the real-time
 * clock, until GetGameTime freezes it.
 */
#include "game/race/RaceAverageFPSCounter.h"

#include "platform/engine/Time.h"

#include <cmath>

namespace Game::Race {

void RaceAverageFPSCounter::OnEnable() {
    System::OnEnable();
    fpsCount = 0;
    startRealtime = engine::Time::realtimeAsDouble();
    // Negative means still running, so a stopwatch stopped at exactly 0 seconds still reads as
    // stopped.
    stoppedSeconds = -1.0;
}

void RaceAverageFPSCounter::OnUpdate(float elapseSeconds, float realElapseSeconds) {
    System::OnUpdate(elapseSeconds, realElapseSeconds);
    ++fpsCount;
}

std::int64_t RaceAverageFPSCounter::ElapsedMilliseconds() const {
    const double seconds =
        stoppedSeconds >= 0.0 ? stoppedSeconds : engine::Time::realtimeAsDouble() - startRealtime;
    return seconds > 0.0 ? static_cast<std::int64_t>(std::floor(seconds * 1000.0)) : 0;
}

int RaceAverageFPSCounter::GetAvgFPS() const {
    const std::int64_t ms = ElapsedMilliseconds();
    if (ms <= 0) return 0;
    // Widened to 64 bits before the multiplication; 1800 frames in 30500 ms give 59.
    return static_cast<int>(static_cast<std::int64_t>(fpsCount) * 1000 / ms);
}

int RaceAverageFPSCounter::GetGameTime() {
    if (stoppedSeconds < 0.0) stoppedSeconds = engine::Time::realtimeAsDouble() - startRealtime;
    return static_cast<int>(ElapsedMilliseconds() / 1000);
}

} // namespace Game::Race
