#include "platform/engine/Haptics.h"

#include "platform/engine/Debug.h"

#include <algorithm>
#include <string>
#include <utility>

namespace engine {

namespace {
struct HapticsState {
    std::int64_t requests = 0;
    std::function<void(float)> motor;
};
HapticsState& S() {
    static HapticsState s;
    return s;
}
} // namespace

void Haptics::Vibrate(float seconds) {
    if (!(seconds > 0.0f)) return;
    seconds = std::min(seconds, 1.0f);
    HapticsState& s = S();
    ++s.requests;
    if (s.motor) {
        s.motor(seconds);
        return;
    }
    Debug::Log("haptics: vibrate " + std::to_string(static_cast<int>(seconds * 1000.0f + 0.5f)) +
               " ms (no vibration motor on this device)");
}

std::int64_t Haptics::RequestCount() { return S().requests; }

void Haptics::SetMotor(std::function<void(float)> motor) { S().motor = std::move(motor); }

void Haptics::Reset() { S() = HapticsState{}; }

} // namespace engine
