#include "platform/engine/Time.h"

namespace engine {

float Time::fixedUnscaledDeltaTime() {
    return s.timeScale > 0.0f && !s.paused ? s.fixedDeltaTime / s.timeScale : 0.0f;
}

void Time::SetFixedDeltaTime(float seconds) {
    // A step shorter than a microsecond would make the catch-up loop spin forever.
    s.fixedDeltaTime = seconds < 1e-6f ? 1e-6f : seconds;
}

void Time::SetMaximumDeltaTime(float seconds) {
    s.maximumDeltaTime = seconds < s.fixedDeltaTime ? s.fixedDeltaTime : seconds;
}

void Time::Reset() { s = TimeState{}; }

} // namespace engine
