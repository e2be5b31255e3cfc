#pragma once

#include "game/core/System.h"

namespace Game::UI {

// The player's pause. The game pauses when the window or the app loses focus (a phone call, the home
// button, another window) and when the back control is pressed (Escape; the back button on a
// phone): scaled time stands still (engine::Time's pause, so no code that sets the time scale can
// undo it), the effects pause with it, and the pause panel opens with resume and quit. The back
// control on the open panel resumes, as the resume button does; on the settings panel it closes
// that panel. Coming back into focus leaves the game paused behind its panel, so nothing runs on
// before the player is ready, unless the panel did not open (then the game resumes by itself).
class PauseSystem final : public System<PauseSystem> {
public:
    bool IsPaused() const { return paused; }
    void Pause();
    void Resume();
    // Asks the application to quit (the player data store saves on the way out).
    void Quit();

    ~PauseSystem() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate(float elapseSeconds, float realElapseSeconds) override;

private:
    friend class Game::SystemBase;
    PauseSystem() = default;
    void OnFocusChanged(bool focused);

    bool paused = false;
    int focusListener = 0;
};

} // namespace Game::UI
