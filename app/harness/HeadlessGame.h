#pragma once

#include "platform/math/Vector2.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class GameObject;
}
namespace Game::GameSystem {
class GameDataSystem;
}

namespace app {

// The whole game, launched from its launch scene without a window or a renderer, on a fixed frame
// clock: tests, the autoplay bot and the race benchmarks drive it frame by frame and inject touches.
// Every clock of the engine advances by the fixed frame time per frame (real time included), so
// the countdown's 3150 ms and every other wait pass in simulated time and a run is deterministic.
//
//     app::HeadlessGame::Settings settings;
//     settings.dataDir = folder;
//     app::HeadlessGame game(settings);
//     game.Launch();
//     game.RunUntil([] { return Game::Race::RaceStartHandleSystem::Get() != nullptr; });
//     game.Tap();
//
// One game at a time per process: it owns the engine's process-wide state while it lives, and
// Quit() (also run by the destructor) tears it all down as closing the game does (the save is
// written), so a second Launch() starts the game afresh over the same data folder.
class HeadlessGame {
public:
    struct Settings {
        // The player's data folder (save file, analytics logs). Required.
        std::string dataDir;
        // The content root holding Game/ (the asset folder); empty keeps the current one.
        std::string contentRoot;
        // Simulated seconds per frame.
        float frameSeconds = 1.0f / 60.0f;
        // The screen, pixels.
        int width = 540;
        int height = 960;
        // Records the journal (stage systems, forms, race events); costs a little per frame.
        bool journal = true;
        // Whether the frames are drawn (a renderer reads them: screenshots, pixel tests). False
        // skips the visual-only work (engine::PlayerLoop::SetDrawing); the race plays the same.
        bool draws = true;
    };

    explicit HeadlessGame(Settings settings);
    ~HeadlessGame();
    HeadlessGame(const HeadlessGame&) = delete;
    HeadlessGame& operator=(const HeadlessGame&) = delete;

    // Builds the launch scene and runs frames until the start-up has ended (at most `maxFrames`).
    // True when it finished; false when it failed (ProcedureLaunch::FailureMessage says why).
    bool Launch(int maxFrames = 600);
    // Closes the game: every scene torn down and every system disabled on the way (the player data
    // is written then). Nothing when it is not running.
    void Quit();
    bool Running() const { return running; }
    // Changes the player's save before a run: launches, lets `edit` change the record (the variant
    // to play, coins, the level), and quits, which writes it. Throws when the launch fails.
    void EditSave(const std::function<void(Game::GameSystem::GameDataSystem&)>& edit);

    // Runs `frames` frames.
    void Step(int frames = 1);
    // Runs frames until `done` holds (checked before each frame), at most `maxFrames`. True when it
    // held.
    bool RunUntil(const std::function<bool()>& done, int maxFrames = 3600);
    // Seconds of simulated time in frames (rounded up).
    int FramesFor(float seconds) const;

    // Pointer input, taken in at the start of the next frame. Positions are screen pixels from the
    // bottom left; without one, the middle of the screen.
    void PointerDown(int pointerId = 0);
    void PointerDown(int pointerId, math::Vector2 position);
    void PointerUp(int pointerId = 0);
    void PointerUp(int pointerId, math::Vector2 position);
    // Down, one frame, up (two frames run).
    void Tap(int pointerId = 0);
    math::Vector2 ScreenCentre() const;
    // Where a UI object's rectangle centre is on the screen (through its canvas's camera); false
    // when it has no rectangle or canvas.
    static bool ScreenPositionOf(const engine::GameObject* uiObject, math::Vector2& position);
    // Taps the middle of a UI object (a button) as a player would: through the event system, so it
    // hits whatever is on top there. False when the object has no place on the screen.
    bool TapOn(const engine::GameObject* uiObject, int pointerId = 0);

    // What happened, in order, one line per entry:
    //   "+System" / "-System"   a race or level system was registered / went away (the level's own
    //                            systems and the race stages, by class name);
    //   "open Form" / "close Form" a form finished opening / was closed;
    //   "event Name"            a race event (OnRaceStartEventArgs, OnPlayerEnterDecelerationArea,
    //                            OnPlayerShiftEventArgs Perfect, ...).
    const std::vector<std::string>& Journal() const { return journal; }
    void ClearJournal() { journal.clear(); }
    // The journal entries that start with `prefix`, in order.
    std::vector<std::string> JournalOf(const std::string& prefix) const;

    long Frame() const;
    const Settings& GetSettings() const { return settings; }

private:
    class Recorder;

    Settings settings;
    bool running = false;
    std::vector<std::string> journal;
    std::unique_ptr<Recorder> recorder;
};

} // namespace app
