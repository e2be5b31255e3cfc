#pragma once

#include <cstdint>
#include <functional>

namespace engine {

// The device's vibration motor. Desktop builds have none: requests do nothing, and the first one
// of the run says so in the log. A phone build installs its motor (SDL's haptic rumble) with
// SetMotor.
class Haptics {
public:
    // A short buzz of `seconds` (clamped to 0 … 1 s); nothing for 0 or less.
    static void Vibrate(float seconds);
    // Requests made since start-up (or the last Reset), whether a motor took them or not.
    static std::int64_t RequestCount();
    // The motor that plays requests; an empty function puts the desktop's log line back.
    static void SetMotor(std::function<void(float seconds)> motor);
    static void Reset();
};

} // namespace engine
