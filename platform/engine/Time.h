#pragma once

#include <cstdint>

namespace engine {

// The clock's values; see Time.
struct TimeState {
    float deltaTime = 0.0f;
    float unscaledDeltaTime = 0.0f;
    float fixedDeltaTime = 0.02f;
    float timeScale = 1.0f;
    float maximumDeltaTime = 1.0f / 3.0f;
    double time = 0.0;
    double fixedTime = 0.0;
    double unscaledTime = 0.0;
    double realtime = 0.0;
    std::int64_t frameCount = 0;
    bool inFixedStep = false;
    bool paused = false;
};

// The frame clock. PlayerLoop writes it at the start of every frame and around every fixed step;
// everything else only reads it. Inside a fixed step deltaTime() reads as fixedDeltaTime() and
// unscaledDeltaTime() as fixedUnscaledDeltaTime(), as game code written for physics steps expects.
class Time {
public:
    static float deltaTime() { return s.inFixedStep ? s.fixedDeltaTime : s.deltaTime; }
    static float unscaledDeltaTime() {
        return s.inFixedStep ? fixedUnscaledDeltaTime() : s.unscaledDeltaTime;
    }
    static float fixedDeltaTime() { return s.fixedDeltaTime; }
    // Real seconds one fixed step stands for: fixedDeltaTime / timeScale (0 while time is frozen or
    // paused).
    static float fixedUnscaledDeltaTime();
    static float timeScale() { return s.timeScale; }
    static float maximumDeltaTime() { return s.maximumDeltaTime; }
    // Scaled seconds since start-up (the fixed clock inside a fixed step).
    static float time() {
        return s.inFixedStep ? static_cast<float>(s.fixedTime) : static_cast<float>(s.time);
    }
    static float fixedTime() { return static_cast<float>(s.fixedTime); }
    static float unscaledTime() { return static_cast<float>(s.unscaledTime); }
    // Real seconds the loop has been fed since start-up, unclamped (the headless clock in tests).
    static float realtimeSinceStartup() { return static_cast<float>(s.realtime); }
    static double timeAsDouble() { return s.time; }
    static double unscaledTimeAsDouble() { return s.unscaledTime; }
    static double realtimeAsDouble() { return s.realtime; }
    static std::int64_t frameCount() { return s.frameCount; }
    static bool inFixedTimeStep() { return s.inFixedStep; }

    // A negative scale is treated as 0 (frozen).
    static void SetTimeScale(float scale) { s.timeScale = scale > 0.0f ? scale : 0.0f; }

    // The player's pause, apart from the time scale: while paused, scaled time stands still (no
    // fixed step runs, deltaTime reads 0) whatever the game sets as its scale, and the scale it sets
    // meanwhile (slow motion, the pointer putting it back to 1) holds again on resume. Unscaled time
    // runs on, so the pause panel's tweens and taps still work. Takes effect from the next frame.
    static bool isPaused() { return s.paused; }
    static void SetPaused(bool paused) { s.paused = paused; }
    static void SetFixedDeltaTime(float seconds);
    static void SetMaximumDeltaTime(float seconds);

    // Back to start-up values: used when the runtime is reset between tests.
    static void Reset();

private:
    friend class PlayerLoop;
    static inline TimeState s{};
};

} // namespace engine
