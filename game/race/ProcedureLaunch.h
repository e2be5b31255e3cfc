#pragma once

#include "game/race/GameProcedureBase.h"

#include <functional>
#include <string>

namespace Game {

// The game's only procedure: entering it starts the whole start-up (GameStartUtility) as one
// routine over frames, without waiting for it, and ends with GameStartSystem, which hands over to
// the level flow.
//
// A start-up that fails (a missing or broken asset, table or setting, a framework component the
// launch scene lacks) does not leave the player in front of a frozen screen: the error, which names
// the file at fault, is logged and shown on screen (LaunchFailurePanel), and Status() turns to
// Failed.
class ProcedureLaunch final : public GameProcedureBase {
public:
    enum class LaunchStatus { NotStarted, Running, Finished, Failed };

    void OnEnter(fw::ProcedureComponent& procedureOwner) override;

    // The state of this run's start-up and, once it failed, why (the exception's message).
    static LaunchStatus Status() { return status; }
    static const std::string& FailureMessage() { return failureMessage; }
    // Frames the start-up took, from entering the procedure to its end (0 while it runs).
    static long LaunchFrames() { return launchFrames; }
    // Called once when the start-up ends, either way (the game binary prints a line there).
    static void SetOnLaunchEnded(std::function<void()> callback) { onLaunchEnded = std::move(callback); }

private:
    static void Ended(LaunchStatus result, std::string message);

    static inline LaunchStatus status = LaunchStatus::NotStarted;
    static inline std::string failureMessage;
    static inline long launchFrames = 0;
    static inline long enterFrame = 0;
    static inline std::function<void()> onLaunchEnded;
};

} // namespace Game
