#pragma once

#include "platform/engine/Behaviour.h"

namespace fw {

// The framework's base settings: the frame rate the window loop aims at, the game speed (the
// engine's time scale) and whether the game keeps running while it is in the background.
class BaseComponent final : public engine::Behaviour {
public:
    BaseComponent();
    ~BaseComponent() override;

    // Frames per second the loop aims at; 0 or less runs unthrottled.
    int FrameRate() const { return frameRate_; }
    void SetFrameRate(int framesPerSecond) { frameRate_ = framesPerSecond; }
    // Sets the engine's time scale; negative values become 0.
    float GameSpeed() const;
    void SetGameSpeed(float speed);
    void PauseGame() { SetGameSpeed(0.0f); }
    void ResumeGame() { SetGameSpeed(1.0f); }
    bool IsGamePaused() const { return GameSpeed() <= 0.0f; }
    bool RunInBackground() const { return runInBackground_; }
    void SetRunInBackground(bool run) { runInBackground_ = run; }

    void Awake() override;
    void OnDestroy() override;

private:
    int frameRate_ = 60;
    bool runInBackground_ = true;
};

} // namespace fw
