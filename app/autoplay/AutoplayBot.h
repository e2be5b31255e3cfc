#pragma once

#include "platform/engine/Input.h"
#include "platform/math/Random.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace Game::Car {
class CarEntity;
}

namespace app {

// How the autoplay bot plays.
struct AutoplaySettings {
    // Spread of each shift's tap around the moment the pointer crosses the middle of the Perfect
    // window: a normal deviate with this standard deviation, milliseconds of game time.
    float shiftErrorMs = 40.0f;
    // Added to every shift's tap time, milliseconds (positive: late).
    float shiftBiasMs = 0.0f;
    // Tap the shifts at all (off: a player who never shifts; the gauge then shifts by itself at its
    // end, if it does).
    bool shift = true;
    // Hold the screen (burn NO2) from the car's first touch of the water while NO2 lasts.
    bool holdNo2InWater = true;
    // Frames the result stays on screen after its figures have counted up before the collect tap.
    int collectDelayFrames = 40;
    // On the ready screen, spend the coins before starting, the way a player saving up would: tap
    // the cheapest upgrade the coins cover, again while they cover one. Off, the car stays as the
    // save has it.
    bool buyUpgrades = false;
    std::uint32_t seed = 1;
};

// A scripted player: an input source that turns what the game shows into screen touches, the way a
// player's finger would reach the game (pointer events through the event system and the control
// form's touch area). It taps to start on the ready screen, taps each shift near the Perfect window
// with a random error, holds in the water, and taps the result's collect button once the figures
// have counted up. It reads the game's state at the start of each frame; every decision depends only
// on that state and its own random stream, so a seed replays the same race.
class AutoplayBot final : public engine::InputSource {
public:
    using CarLookup = std::function<Game::Car::CarEntity*()>;

    // `playerCar` answers the shown player car, or null between levels.
    AutoplayBot(const AutoplaySettings& settings, CarLookup playerCar);

    void Poll(long frame, std::vector<engine::PointerEvent>& out) override;

    // What it did so far.
    int StartTaps() const { return startTaps; }
    int ShiftTaps() const { return shiftTaps; }
    int CollectTaps() const { return collectTaps; }
    int UpgradeTaps() const { return upgradeTaps; }
    // Frames in which the finger held the screen in the deceleration stage.
    long HoldFrames() const { return holdFrames; }

private:
    void Press(std::vector<engine::PointerEvent>& out, const math::Vector2& at);
    void Release(std::vector<engine::PointerEvent>& out);
    void Tap(std::vector<engine::PointerEvent>& out, long frame, const math::Vector2& at);
    // The acceleration stage: true when a shift tap is due this frame.
    bool ShiftDue(Game::Car::CarEntity& car);
    // The ready screen: true when it tapped an upgrade this frame.
    bool BuyUpgrade(std::vector<engine::PointerEvent>& out, long frame);
    float NextError();

    AutoplaySettings settings;
    CarLookup playerCar;
    math::Random random;
    bool down = false;
    math::Vector2 downAt;
    long releaseFrame = -1;
    // Holding for NO2 in this coasting stage.
    bool holdingNo2 = false;
    long nextStartTapFrame = 0;
    // Frames the counted-up result has been on screen.
    int resultFrames = 0;
    // The pointer's angle at the last look (deg) and whether that look saw one.
    float lastAngle = 0.0f;
    bool hasLastAngle = false;
    // The error of the sweep under way (s, game time), drawn when a sweep begins.
    float sweepError = 0.0f;
    bool sweepArmed = false;
    int shiftsSeen = 0;
    // The coins before the last upgrade tap, and whether one may follow on this ready screen (a tap
    // that bought nothing ends the shopping until the next ready screen).
    int coinsBeforeUpgrade = -1;
    bool shopping = true;
    int startTaps = 0, shiftTaps = 0, collectTaps = 0, upgradeTaps = 0;
    long holdFrames = 0;
};

} // namespace app
