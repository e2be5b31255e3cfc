#pragma once

#include "game/core/System.h"
#include "game/data/setting/QualityConfig.h"
#include "game/quality/PipelineAssetModifier.h"
#include "game/quality/RenderSize.h"

#include <array>
#include <optional>
#include <vector>

namespace fw {
class GameEventArgs;
}

namespace Game::Quality {

// Keeps the game's rendering cost within what the device manages: it smooths the frame rate over
// the last 60 frames, applies one of the quality levels of the quality setting (HDR, shadows, soft
// shadows, the width at which the 3D scene is drawn) and steps down to the next cheaper level when
// the rate stays below the level's target for the setting's threshold of game time. The level is
// stored in the player data and used again at the next launch; it never steps back up.
//
// Faults it guards against: a stored level outside the list (an older asset with more levels, a
// damaged save) starts at the nearest level that exists; the 3D scene is never drawn at more pixels
// than the screen shows (the widths assume a 1080-pixel phone); and a screen that changes size is
// followed at once, in the frame it changed.
//
// The player can fix a level on the settings panel (PlayerSettings::quality): that level is applied
// and the step-down stays off until the player goes back to automatic, which goes on adapting from
// the level in force. A fixed level the list does not have counts as automatic, with a log line.
class QualitySystem final : public System<QualitySystem> {
public:
    static constexpr int SmoothFrameCount = 60;
    // Screen width (pixels) at and below which the screen is drawn natively.
    static constexpr int MaxResolution = 1080;

    int FrameRate() const { return frameRate; }
    int CurrentQualityLevel() const { return currentQualityLevel; }
    RenderSize GameCameraPreferRenderingSize() const { return gameCameraPreferRenderingSize; }
    // The applied configuration; null before one is applied.
    const QualityConfig* CurrentConfig() const { return currentConfig ? &*currentConfig : nullptr; }
    // The levels, sorted by target frame rate, highest first.
    const std::vector<QualityConfig>& Configs() const { return configs; }

    // The width of what the screen shows of the game: the screen, or its centred 9:16 column on a
    // wider screen (pixels).
    static int EffectiveScreenWidth();
    // The width at which the game camera draws when it renders to the screen: the effective width
    // scaled by the pipeline's render scale (pixels). A preferred width within 1 of it, or above
    // it, is drawn natively.
    static int NativeRenderWidth();
    // Whether the main camera should render to the screen for a preferred width.
    static bool IsNativeWidth(int width);

    // PlayerSettings::QualityAuto or a fixed level index; applies it at once.
    void ApplyPlayerChoice(int choice);
    // The level the player fixed, or PlayerSettings::QualityAuto.
    int PlayerChoice() const { return playerChoice; }

    ~QualitySystem() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate(float elapseSeconds, float realElapseSeconds) override;

private:
    friend class Game::SystemBase;
    QualitySystem() = default;

    void ApplyQualityLevel(int n);
    void ApplyQualityConfig(const QualityConfig& c);
    // Render scale for wide screens and the current configuration again, after a size change.
    void FollowScreen();
    void UpdateRenderScale();
    void OnSettingsChanged(const void* sender, fw::GameEventArgs& e);

    std::vector<QualityConfig> configs;
    float qualityDegradeCheckTimeThreshold = 8.0f;
    // The last frame times (unscaled seconds), a ring of SmoothFrameCount entries.
    std::array<float, SmoothFrameCount + 1> frameElapseSeconds{};
    int frameCount = 0;
    int frameHead = 0;
    int frameRate = 60;
    int currentQualityLevel = 0;
    std::optional<QualityConfig> currentConfig;
    float degradeTimer = 0.0f;
    RenderSize gameCameraPreferRenderingSize;
    std::optional<PipelineAssetModifier> pipelineAssetModifier;
    int screenWidth = 0;
    int screenHeight = 0;
    int playerChoice = -1; // PlayerSettings::QualityAuto
    bool settingsSubscribed = false;
};

} // namespace Game::Quality
