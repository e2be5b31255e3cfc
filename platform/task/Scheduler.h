#pragma once

#include "platform/task/Timing.h"

#include <cstddef>

namespace task {

namespace detail {
class WaitNode;
}

// Resumes waiting tasks from the frame loop. Each Timing has an intrusive list of parked awaiters;
// the PlayerLoop hook of that timing polls every awaiter that was parked before the run started,
// in the order they were parked, and resumes the ones that are due. Awaiters parked while a run is
// going on (by the code it resumes) wait for the next run of that timing. Nothing here allocates
// once the hooks are installed.
//
// Hooks: Update -> PlayerLoop::Phase::UpdateTasks, LastOfFrame -> Phase::LastTasks, FixedUpdate ->
// Phase::FixedUpdate (order kFixedHookOrder, after the game's fixed pass). Install() adds them; it is
// idempotent and also runs by itself the first time anything waits. Call it at start-up: hooks added
// while a frame runs only take effect from the next frame, so a lazy install during a frame would
// delay the first resumptions by one frame.
//
// Main thread only.
class Scheduler {
public:
    static constexpr int kFixedHookOrder = 1000;

    static void Install();
    static bool IsInstalled();
    // Removes the hooks (for tests that rebuild the loop). Parked awaiters stay parked.
    static void Uninstall();

    // Drops every parked wait and destroys the suspended frames behind them, along with the frames
    // awaiting those tasks (their tasks read Canceled; handles to them stay valid). For tests and
    // teardown; Install() registers it with engine::Runtime::Reset. Waits on completion sources are
    // not the scheduler's: they end with their sources.
    static void Reset();

    // Number of awaiters parked at `timing` (walks the list: diagnostics and tests).
    static std::size_t PendingCount(Timing timing);

    // Runs one pump of `timing` by hand. The hooks call this; so can a host without a PlayerLoop.
    static void Run(Timing timing);

    // Parks `node` (its handle set) until the next run of `timing`. Used by the awaiters.
    static void Park(detail::WaitNode& node, Timing timing);
};

} // namespace task
