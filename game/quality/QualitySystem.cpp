/*
 * Turns the screen size, the stored level, the player's choice and the measured frame times into
 * pipeline switches and a render size for the main camera. OnEnable prepares the levels and the
 * render scale before it applies anything, and OnUpdate then reacts to resizes and slow frames. A
 * change of level goes through ApplyQualityLevel, which also stores and announces it; a resize
 * reapplies only the configuration. The render scale has to be current before a configuration is
 * applied, because the native width is derived from it.
 */
#include "game/quality/QualitySystem.h"

#include "game/core/Framework.h"
#include "game/core/Log.h"
#include "game/data/GameDataSystem.h"
#include "game/data/PlayerSettingsSystem.h"
#include "game/data/setting/QualitySetting.h"
#include "game/data/setting/SettingUtility.h"
#include "game/entity/OnPlayerSettingsChangedEventArgs.h"
#include "game/entity/OnQualityLevelChangedEventArgs.h"
#include "game/quality/QualityCameras.h"
#include "game/util/CommonUtility.h"
#include "platform/app/EventComponent.h"
#include "platform/app/GameEventHandler.h"
#include "platform/engine/Screen.h"
#include "platform/render/RenderPipelineAsset.h"
#include "platform/sdk/DebugOverlay.h"

#include <algorithm>
#include <cmath>

namespace Game::Quality {

using Utility::CommonUtility;

namespace {
// The game's rounding: halves go to the even neighbour (the current rounding mode's default).
long RoundHalfEven(double v) { return static_cast<long>(std::nearbyint(v)); }
} // namespace

// On a wide screen the width cancels out and only the height counts: 1920 by 1080 gives 1080 ×
// 0.5625 = 607.5, which rounds to the even 608.
int QualitySystem::EffectiveScreenWidth() {
    const int width = engine::Screen::width();
    const int height = engine::Screen::height();
    if (!CommonUtility::IsWidthScreen()) return width;
    // width × height × 0.5625 / width: the column's width, rounded.
    return static_cast<int>(
        RoundHalfEven(static_cast<double>(width) * height * CommonUtility::DesignAspect / width));
}

int QualitySystem::NativeRenderWidth() {
    const float scale = render::RenderPipelineAsset::active().renderScale();
    return static_cast<int>(RoundHalfEven(static_cast<double>(scale) * EffectiveScreenWidth()));
}

bool QualitySystem::IsNativeWidth(int width) {
    if (width <= 0) return true; // no preference: nothing smaller to draw at
    // The margin of one pixel absorbs rounding in the widths. With a native width of 720, a
    // preferred 719 is native and 718 is not.
    return std::abs(width - MaxResolution) <= 1 || width >= NativeRenderWidth() - 1;
}

void QualitySystem::OnEnable() {
    SystemBase::OnEnable();
    available = true;

    const QualitySetting* setting = SettingUtility::QualitySetting();
    static const QualitySetting defaults;
    if (!setting) {
        Log::Error("QualitySystem: no quality setting loaded; using the built-in levels");
        setting = &defaults;
    }
    configs = setting->configs;
    qualityDegradeCheckTimeThreshold = setting->qualityDegradeCheckTimeThreshold;
    // Level indices, including the stored one and the player's choice, refer to this sorted order.
    // The stable sort keeps levels with equal target rates in the setting's order, so their
    // indices do not vary.
    std::stable_sort(configs.begin(), configs.end(), [](const QualityConfig& a, const QualityConfig& b) {
        return a.targetFrameRate > b.targetFrameRate;
    });

    auto* data = GameSystem::GameDataSystem::Get();
    const int stored = data ? data->QualityLevel() : 0;
    // This is -1 when there are no levels; the clamp below then uses 0 as its upper bound, since
    // std::clamp needs a range that is not reversed.
    const int last = static_cast<int>(configs.size()) - 1;
    // A level past the list (an asset that shrank, a damaged save) takes the last, cheapest level;
    // a negative one the first.
    currentQualityLevel = std::clamp(stored, 0, std::max(last, 0));
    if (stored != currentQualityLevel)
        Log::Error("QualitySystem: stored quality level " + std::to_string(stored) + " is outside 0.." +
                   std::to_string(last) + "; using " + std::to_string(currentQualityLevel));

    // Must come before UpdateRenderScale, which dereferences the optional without a check.
    pipelineAssetModifier.emplace(render::RenderPipelineAsset::active());
    screenWidth = engine::Screen::width();
    screenHeight = engine::Screen::height();
    UpdateRenderScale();
    playerChoice = PlayerSettings::QualityAuto;
    if (const auto* settings = GameSystem::PlayerSettingsSystem::Get())
        ApplyPlayerChoice(settings->Settings().quality);
    // Skipped when the player's fixed level has just been applied, so that the automatic level
    // does not replace it.
    if (!configs.empty() && !currentConfig) ApplyQualityLevel(currentQualityLevel);
    if (auto* events = Framework::EventComponent(); events && !settingsSubscribed) {
        events->Subscribe(GameEvent::OnPlayerSettingsChangedEventArgs::UniqueId(),
                          fw::GameEventHandler::Bind<&QualitySystem::OnSettingsChanged>(this));
        settingsSubscribed = true;
    }
    sdk::DebugOverlay::SetQualityLevelProvider([] {
        const QualitySystem* quality = Get();
        return quality ? quality->CurrentQualityLevel() : -1;
    });
}

// Caps the native width at MaxResolution: an effective width of 1440 gets the scale 1080 / 1440 =
// 0.75, while 1080 or less keeps 1.
void QualitySystem::UpdateRenderScale() {
    const int w = EffectiveScreenWidth();
    pipelineAssetModifier->RenderScale(
        w > MaxResolution ? static_cast<float>(MaxResolution) / static_cast<float>(w) : 1.0f);
}

void QualitySystem::OnDisable() {
    SystemBase::OnDisable();
    available = false;
    sdk::DebugOverlay::SetQualityLevelProvider(nullptr);
    if (auto* events = Framework::EventComponent(); events && settingsSubscribed)
        events->Unsubscribe(GameEvent::OnPlayerSettingsChangedEventArgs::UniqueId(),
                            fw::GameEventHandler::Bind<&QualitySystem::OnSettingsChanged>(this));
    settingsSubscribed = false;
    if (pipelineAssetModifier) pipelineAssetModifier->RenderScale(1.0f);
}

// Deleted without being disabled (the registry skips that while quitting): the event manager must
// not call into a deleted system.
QualitySystem::~QualitySystem() {
    // The flag is already false after OnDisable, so the handler is not removed twice.
    if (auto* events = Framework::EventComponent(); events && settingsSubscribed)
        events->Unsubscribe(GameEvent::OnPlayerSettingsChangedEventArgs::UniqueId(),
                            fw::GameEventHandler::Bind<&QualitySystem::OnSettingsChanged>(this));
}

// A fixed level becomes the current and stored level too, so a later return to automatic continues
// from it. Both kinds of choice restart the degrade timer, so slow time gathered earlier does not
// count.
void QualitySystem::ApplyPlayerChoice(int choice) {
    const int count = static_cast<int>(configs.size());
    if (choice != PlayerSettings::QualityAuto && (choice < 0 || choice >= count)) {
        Log::Error("QualitySystem: the chosen quality level " + std::to_string(choice) + " is outside 0.." +
                   std::to_string(count - 1) + "; choosing automatically");
        choice = PlayerSettings::QualityAuto;
    }
    playerChoice = choice;
    degradeTimer = 0.0f;
    if (choice == PlayerSettings::QualityAuto) return;
    currentQualityLevel = choice;
    ApplyQualityLevel(choice);
}

void QualitySystem::OnSettingsChanged(const void*, fw::GameEventArgs& e) {
    if (!GameEvent::OnPlayerSettingsChangedEventArgs::From(e)) return;
    const auto* settings = GameSystem::PlayerSettingsSystem::Get();
    // The event also covers other settings; the comparison keeps those from applying a valid fixed
    // level again or restarting the degrade timer.
    if (settings && settings->Settings().quality != playerChoice)
        ApplyPlayerChoice(settings->Settings().quality);
}

// The index must lie within configs, as the access is unchecked; callers clamp or test it first.
// The event carries a pointer to the entry in configs, not to the copy in currentConfig.
void QualitySystem::ApplyQualityLevel(int n) {
    const QualityConfig& config = configs[static_cast<std::size_t>(n)];
    ApplyQualityConfig(config);
    if (auto* data = GameSystem::GameDataSystem::Get()) data->QualityLevel(n);
    if (auto* events = Framework::EventComponent())
        events->Fire(this, GameEvent::OnQualityLevelChangedEventArgs::Create(n, &config));
}

void QualitySystem::ApplyQualityConfig(const QualityConfig& c) {
    currentConfig = c;
    if (!pipelineAssetModifier) return;
    pipelineAssetModifier->HDR(c.enableHDR);
    pipelineAssetModifier->Shadow(c.enableShadow);
    pipelineAssetModifier->SoftShadow(c.enableSoftShadow);

    const double w = EffectiveScreenWidth();
    const double h = engine::Screen::height();
    const double s = pipelineAssetModifier->RenderScale();
    // Never more pixels than the screen shows: a level's width above the native width draws
    // natively instead.
    const int resolution = std::min(c.resolution, NativeRenderWidth());
    // Keeps the aspect of the visible area. On a 1440 by 3200 phone with scale 0.75, a level width
    // of 720 gives 2400 × (720 / 1080) = 1600.
    const auto height = static_cast<int>(RoundHalfEven(s * h * (resolution / (s * w))));
    gameCameraPreferRenderingSize = {resolution, height};
    if (IGameMainCamera* main = QualityCameras::mainCamera)
        main->ApplyRenderSize(gameCameraPreferRenderingSize);
}

void QualitySystem::FollowScreen() {
    screenWidth = engine::Screen::width();
    screenHeight = engine::Screen::height();
    UpdateRenderScale();
    // Goes past ApplyQualityLevel because the level is unchanged: nothing is stored and no event
    // is fired.
    if (currentConfig) ApplyQualityConfig(*currentConfig);
}

void QualitySystem::OnUpdate(float elapseSeconds, float realElapseSeconds) {
    SystemBase::OnUpdate(elapseSeconds, realElapseSeconds);
    if (engine::Screen::width() != screenWidth || engine::Screen::height() != screenHeight) FollowScreen();

    // Real time is used here, so the measured rate does not depend on the game's time scale.
    frameElapseSeconds[static_cast<std::size_t>(frameHead)] = realElapseSeconds;
    frameHead = (frameHead + 1) % static_cast<int>(frameElapseSeconds.size());
    frameCount = std::min(frameCount + 1, SmoothFrameCount);
    float sum = 0.0f;
    // The newest SmoothFrameCount entries, the oldest dropped.
    for (int i = 1; i <= frameCount; ++i) {
        // The head is the next slot to write, so i = 1 is the newest entry. Adding the size avoids
        // a negative remainder: with head 0 and 61 slots, i = 1 gives slot 60.
        const int at = (frameHead - i + static_cast<int>(frameElapseSeconds.size())) %
                       static_cast<int>(frameElapseSeconds.size());
        sum += frameElapseSeconds[static_cast<std::size_t>(at)];
    }
    const float mean = sum / static_cast<float>(frameCount);
    // The floor on the mean avoids a division by zero and limits the rate to 10000.
    frameRate = static_cast<int>(RoundHalfEven(1.0f / std::max(mean, 0.0001f)));

    // The last level has nothing cheaper below it, and a level fixed by the player is left alone.
    if (!currentConfig || playerChoice != PlayerSettings::QualityAuto ||
        currentQualityLevel >= static_cast<int>(configs.size()) - 1)
        return;
    if (frameRate < currentConfig->targetFrameRate) {
        degradeTimer += elapseSeconds;
        if (degradeTimer < qualityDegradeCheckTimeThreshold) return;
        ++currentQualityLevel;
        ApplyQualityLevel(currentQualityLevel);
        degradeTimer = 0.0f;
    } else {
        // One update at or above the target starts the count again, so only an unbroken slow
        // stretch lowers the level.
        degradeTimer = 0.0f;
    }
}

} // namespace Game::Quality
