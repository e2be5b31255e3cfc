#pragma once

#include "platform/app/GameEventHandler.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace fw {
class GameEventArgs;
}

namespace app {

// One finished race as the headless runner prints it. Everything in it comes from simulated time
// and the game's state, so a seed replays the same records.
struct RaceRecord {
    int index = 0;                      // 1, 2, ...
    int level = 0;                      // the level raced
    bool guided = false;                // the first race's guide was running
    int power = 0, boost = 0, gold = 0; // the upgrade levels the car raced with
    int perfect = 0, good = 0, late = 0;
    float distance = 0.0f;         // m past the acceleration end
    float progress = 0.0f;         // fraction of the deceleration area covered
    int reward = 0;                // coins the race earned
    int coins = 0;                 // the player's coins once the reward was collected
    double simulatedSeconds = 0.0; // from the race's first touch to the result collected
    long frames = 0;
};

// "race 3 level=1 guided=no upgrades=power:2,boost:1,gold:1 shifts=perfect:4,good:1,late:0
// distance=132.4m progress=1.05 reward=248 coins=731 sim=31.52s frames=1891"
std::string FormatRace(const RaceRecord& race);

// Follows headless races from the outside, one frame at a time: it watches the level flow, the
// forms and the shift events, and ends each race when its result has been collected and the level
// flow has moved on. It stops after `races` races, or with a failure (a level that did not load, a
// race that ran past `raceLimitSeconds` of simulated time).
class RaceSession {
public:
    // Stages a race passes through, as the screenshots name them; Other between them (loading,
    // the car coming to rest before the result).
    enum class Stage { Other, Home, Countdown, Gauge, Coasting, Result, CoinFlight };
    static const char* StageName(Stage stage);

    RaceSession(int races, double raceLimitSeconds);
    ~RaceSession();
    RaceSession(const RaceSession&) = delete;
    RaceSession& operator=(const RaceSession&) = delete;

    // Looks at the game after a frame. False once the session is over.
    bool AfterFrame();

    bool Failed() const { return !failure.empty(); }
    const std::string& Failure() const { return failure; }
    const std::vector<RaceRecord>& Races() const { return finished; }
    Stage CurrentStage() const { return stage; }
    // Frames since the current stage began.
    long FramesInStage() const { return framesInStage; }
    // Called with each record as it finishes (the runner prints it).
    std::function<void(const RaceRecord&)> onRace;

    void OnShift(const void* sender, fw::GameEventArgs& e);
    void OnRaceStart(const void* sender, fw::GameEventArgs& e);

private:
    void Subscribe(bool on);
    void SetStage(Stage next);

    int races;
    double raceLimitSeconds;
    std::vector<RaceRecord> finished;
    RaceRecord current;
    bool racing = false;
    bool resultSeen = false;
    bool subscribed = false;
    double raceStart = 0.0;
    // Simulated time when the session last saw no race under way (negative while one runs).
    double idleSince = -1.0;
    long raceStartFrame = 0;
    Stage stage = Stage::Other;
    long framesInStage = 0;
    std::string failure;
};

} // namespace app
