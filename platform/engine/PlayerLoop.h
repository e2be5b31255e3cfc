#pragma once

#include <cstdint>
#include <functional>

namespace engine {

// The frame, in one place. RunFrame() executes these phases in this order:
//
//   1. Time: the frame time is clamped to Time::maximumDeltaTime() and scaled by Time::timeScale().
//      Then Input: pointer events that arrived since the last frame are taken in. Behaviours
//      created since the last frame receive Start().
//   2. Fixed steps, one per Time::fixedDeltaTime() of scaled time that the accumulator holds (none
//      at time scale 0). Each step: FixedUpdate (behaviours' FixedUpdate, then hooks, e.g. the
//      game's fixed pass and the wheels), PhysicsStep, PhysicsCallbacks (collision and trigger
//      messages of that step).
//   3. Update: behaviours' Update in registration order, then the Update hooks (the application
//      framework's update), then UpdateRoutines (tweens, then frame routines), then UpdateTasks
//      (async task resumptions at the Update timing).
//   4. LateUpdate: behaviours' LateUpdate, then the LateUpdate hooks (the game's late pass), then
//      LateTweens and CameraBrain.
//   5. LastTasks: task resumptions at the last timing of the frame.
//   6. Render (no hook is installed headless), then EndOfFrame: objects destroyed during the frame
//      are released, so references to them read null from here on.
//
// Modules plug in by adding hooks to a phase; hooks of one phase run in ascending `order`, equal
// orders in the order they were added.
class PlayerLoop {
public:
    enum class Phase : std::uint8_t {
        Input,
        FixedUpdate,
        PhysicsStep,
        PhysicsCallbacks,
        Update,
        UpdateRoutines,
        UpdateTasks,
        LateUpdate,
        LateTweens,
        CameraBrain,
        LastTasks,
        Render,
        EndOfFrame,
        Count
    };

    using HookId = std::uint32_t;

    // Hooks are long-lived: modules add them once. A hook added while the loop runs is called from
    // the next frame; a removed hook is never called again, from the moment it is removed (it may
    // remove itself).
    static HookId AddHook(Phase phase, std::function<void()> fn, int order = 0);
    static void RemoveHook(HookId id);

    // Runs one frame that stands for `realSeconds` of wall-clock time (headless runs and tests pass
    // a fixed value; the window passes the measured one).
    static void RunFrame(float realSeconds);
    static void RunFrames(int count, float realSeconds);

    // The phase the loop is in (Count between frames): lets code check where it is called from.
    static Phase CurrentPhase();
    // True while a frame is running.
    static bool InFrame();

    // Whether the frames are drawn (a window, or an off-screen target that screenshots read). The
    // one switch for visual-only work: while it is off, particle systems keep their cycle clock but
    // hold and spawn no particles, trails hold no points, and animators marked `effectOnly` keep
    // their state clock and transitions but write nothing to their objects. Race results never
    // depend on it. Headless race runs without screenshots turn it off (app::HeadlessGame's
    // `draws` setting); Runtime::Reset turns it back on. Turned on again, the effects pick up from
    // their clocks: the next frame poses the animators and the emitters start afresh.
    static void SetDrawing(bool drawing);
    static bool Drawing();
};

} // namespace engine
