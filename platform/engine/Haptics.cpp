/*
 * Caps vibration requests at one second, counts them, and hands each to the installed motor, or
 * logs once when there is none.
 */
#include "platform/engine/Haptics.h"

#include "platform/engine/Debug.h"

#include <algorithm>
#include <string>
#include <utility>

namespace engine {

namespace {
struct HapticsState {
    std::int64_t requests = 0;
    bool logged = false;
    std::function<void(float)> motor;
};
HapticsState& S() {
    static HapticsState s;
    return s;
}
} // namespace

void Haptics::Vibrate(float seconds) {
    // Written as a negated test so that NaN is turned away along with zero and negatives, before
    // the request is counted.
    if (!(seconds > 0.0f)) return;
    seconds = std::min(seconds, 1.0f);
    HapticsState& s = S();
    ++s.requests;
    if (s.motor) {
        s.motor(seconds);
        return;
    }
    // Once per run: a line per shift would flood the log (and allocate in the frame).
    if (!s.logged)
        Debug::Log("haptics: vibrate " + std::to_string(static_cast<int>(seconds * 1000.0f + 0.5f)) +
                   " ms asked for; this device has no vibration motor, so requests do nothing");
    s.logged = true;
}

std::int64_t Haptics::RequestCount() { return S().requests; }

void Haptics::SetMotor(std::function<void(float)> motor) { S().motor = std::move(motor); }

// Also drops the motor and lets the log line appear again.
void Haptics::Reset() { S() = HapticsState{}; }

} // namespace engine
